// The command line: wrong calls and the help.

#include "Essai.h"
#include "Lancement.h"
#include "Options.h"
#include "TableOptions.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// Checks how the command line is read, both from outside and from inside: whole runs of the
// program for wrong calls and the help, and direct calls to lireOptions and decouperLigne for what
// the parser makes of its arguments. The table returned by tableOptions is the reference for the
// last test, which collects the names found in the help, the manual page and the bash completion
// and expects the same set from each. usage and commeGetoptLong take their rows from the _data
// slot of the same name, so the columns and the QFETCH names must agree.
class TestOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A wrong call: one line naming what is wrong, the pointer to --help, exit 2, nothing written.
    void usage_data()
    {
        // PARENT, MENU and DOSSIER are placeholders in the arguments, because the temporary folder
        // does not exist yet when the rows are built; usage replaces them. raison is not replaced:
        // it is looked for as it stands in the first error line, so "-o PARENT" there is the
        // literal text of the message.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("raison");
        // PARENT is taken as the value of -o, which leaves no menu to convert.
        QTest::newRow("-o sans fichier")
            << QStringList{QStringLiteral("-o"), QStringLiteral("PARENT")} << "aucun menu";
        QTest::newRow("-o sans sa valeur")
            << QStringList{QStringLiteral("MENU"), QStringLiteral("-o")} << "« -o » attend une valeur";
        // --s begins three names that belong to different options. The message must list them in
        // alphabetical order, second names such as --size included.
        QTest::newRow("abréviation ambiguë")
            << QStringList{QStringLiteral("--s"), QStringLiteral("PARENT"), QStringLiteral("MENU")}
            << "l'option « --s » est ambiguë : --silencieux, --size, --sortie";
        QTest::newRow("abréviation de deux options")
            << QStringList{QStringLiteral("--ver"), QStringLiteral("MENU")} << "--verifier, --version";
        QTest::newRow("option inconnue")
            << QStringList{QStringLiteral("--inconnue"), QStringLiteral("MENU"), QStringLiteral("PARENT")}
            << "option inconnue : « --inconnue »";
        // Short options can be grouped: f is accepted and reading goes on to the next letter, so
        // the message names -z and not -fz.
        QTest::newRow("option courte inconnue")
            << QStringList{QStringLiteral("-fz"), QStringLiteral("MENU"), QStringLiteral("PARENT")}
            << "option inconnue : « -z »";
        // Without -o, two arguments are a menu and its folder. A third has no place, and the
        // message points to the form that takes several menus.
        QTest::newRow("trois arguments")
            << QStringList{QStringLiteral("MENU"), QStringLiteral("MENU"), QStringLiteral("PARENT")}
            << "-o PARENT";
        QTest::newRow("un dossier sans -r")
            << QStringList{QStringLiteral("-o"), QStringLiteral("PARENT"), QStringLiteral("DOSSIER")} << "-r";
        QTest::newRow("-r sans -o") << QStringList{QStringLiteral("-r"), QStringLiteral("DOSSIER"),
                                                   QStringLiteral("PARENT")}
                                    << "-o PARENT";
        // 0 lies just below the range, and the next row gives a word instead of a number; both
        // must be answered with the accepted range.
        QTest::newRow("-j 0") << QStringList{QStringLiteral("-j"), QStringLiteral("0"), QStringLiteral("-o"),
                                             QStringLiteral("PARENT"), QStringLiteral("MENU")}
                              << "1 à 1024";
        QTest::newRow("--jobs=deux") << QStringList{QStringLiteral("--jobs=deux"), QStringLiteral("-o"),
                                                    QStringLiteral("PARENT"), QStringLiteral("MENU")}
                                     << "1 à 1024";
        QTest::newRow("--ppp 0") << QStringList{QStringLiteral("--ppp"), QStringLiteral("0"),
                                                QStringLiteral("-o"), QStringLiteral("PARENT"),
                                                QStringLiteral("MENU")}
                                 << "1 à 9600";
        // 96.5 lies between the bounds but is not a whole number, so it must be refused and not
        // rounded.
        QTest::newRow("--ppp décimal")
            << QStringList{QStringLiteral("--ppp"), QStringLiteral("96.5"), QStringLiteral("-o"),
                           QStringLiteral("PARENT"), QStringLiteral("MENU")}
            << "1 à 9600";
        QTest::newRow("--verifier et --apercu")
            << QStringList{QStringLiteral("--verifier"), QStringLiteral("--apercu"), QStringLiteral("PARENT"),
                           QStringLiteral("MENU")}
            << "ne vont pas ensemble";
        QTest::newRow("--verifier sans fichier") << QStringList{QStringLiteral("--check")} << "aucun menu";
        QTest::newRow("--apercu de deux menus")
            << QStringList{QStringLiteral("--apercu"), QStringLiteral("PARENT"), QStringLiteral("MENU"),
                           QStringLiteral("MENU")}
            << "un seul menu";
        QTest::newRow("--forcer=oui")
            << QStringList{QStringLiteral("--forcer=oui"), QStringLiteral("MENU"), QStringLiteral("PARENT")}
            << "ne prend pas de valeur";
        // 256 is within the range that the next rows test, so the absence of --apercu is all that
        // is wrong here.
        QTest::newRow("--taille sans --apercu")
            << QStringList{QStringLiteral("--taille"), QStringLiteral("256"), QStringLiteral("MENU"),
                           QStringLiteral("PARENT")}
            << "--taille demande --apercu";
        QTest::newRow("--taille 0") << QStringList{QStringLiteral("--apercu"), QStringLiteral("PARENT"),
                                                   QStringLiteral("--taille"), QStringLiteral("0"),
                                                   QStringLiteral("MENU")}
                                    << "1 à 4096";
        QTest::newRow("--size=grand") << QStringList{QStringLiteral("--apercu"), QStringLiteral("PARENT"),
                                                     QStringLiteral("--size=grand"), QStringLiteral("MENU")}
                                      << "1 à 4096";
    }

    void usage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, raison);
        QTemporaryDir dossier;
        const QString parent = dossier.filePath(QStringLiteral("parent"));
        const QString qmb = dossier.filePath(QStringLiteral("menu.qmb"));
        // MENU has to name a real menu, so that the refusal can only come from the call itself.
        QFile::copy(QStringLiteral(CHEMIN_EXEMPLE), qmb);
        // The replacement works inside the strings and respects case, so the small letters of
        // "parent" and "menu.qmb" in the inserted paths are not replaced in their turn.
        arguments.replaceInStrings(QStringLiteral("PARENT"), parent);
        arguments.replaceInStrings(QStringLiteral("MENU"), qmb);
        arguments.replaceInStrings(QStringLiteral("DOSSIER"), dossier.path());
        const Execution e = executer(arguments);
        // 2 is kept for a wrong call; a menu that fails in a correct call gives 1.
        QCOMPARE(e.code, 2);
        QVERIFY(e.sortie.isEmpty());
        const QStringList lignes = e.erreurs.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lignes.size(), 2);
        QVERIFY2(lignes.at(0).startsWith(QStringLiteral("qmb2kel : ")) && lignes.at(0).contains(raison),
                 qPrintable(e.erreurs));
        QCOMPARE(lignes.at(1), QStringLiteral("Saisissez « qmb2kel --help » pour plus d'informations."));
        // The parent must still be absent, which shows that the call is refused before the output
        // folder is made.
        QVERIFY(!QFileInfo::exists(parent));
    }

    // The help is ours from end to end: French, no line wider than 80 columns, the exit codes listed.
    void aide()
    {
        for (const QString &option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const Execution e = executer({option});
            QCOMPARE(e.code, 0);
            // size counts UTF-16 units and not bytes, so an accented letter stored as one
            // character takes one column, as it does on screen.
            for (const QString &ligne : e.sortie.split(u'\n'))
                QVERIFY2(ligne.size() <= 80, qPrintable(ligne));
            for (const char *attendu :
                 {"Utilisation : qmb2kel", "Code de sortie", "  2    l'appel est incorrect", "-V, --version",
                  "--rapport", "-r, --recursif", "-0, --nul"})
                QVERIFY2(e.sortie.contains(QString::fromUtf8(attendu)), attendu);
            // These are pieces of the help text that QCommandLineParser writes by itself; finding
            // one would mean that the library's own help had come through.
            for (const char *anglais : {"Displays", "help-all", "Options:"})
                QVERIFY2(!e.sortie.contains(QString::fromUtf8(anglais)), anglais);
        }
        // --vers is long enough to leave --version alone, whereas --ver also begins --verifier and
        // is refused in usage.
        for (const QString &option :
             {QStringLiteral("-V"), QStringLiteral("--version"), QStringLiteral("--vers")}) {
            const Execution version = executer({option});
            QCOMPARE(version.code, 0);
            QVERIFY(version.sortie.startsWith(QStringLiteral("qmb2kel ")));
        }
    }

    // Read as getopt_long reads: a long option shortened while one option alone starts so, under either of
    // its names; a value option given again keeps its last value.
    void commeGetoptLong_data()
    {
        // A row gives a value for every column, even for what its arguments leave alone, so an
        // option read as another one shows up: without -j one job is expected, and without -f
        // forcer is false.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("taches");
        QTest::addColumn<bool>("forcer");
        QTest::addColumn<int>("mode");
        const QStringList menu{QStringLiteral("m.qmb")};
        // --sort fits --sortie only, and a shortened name still takes its value after the equals
        // sign.
        QTest::newRow("--sort=P") << QStringList{QStringLiteral("--sort=P")} + menu << "P" << 1 << false
                                  << int(Options::Mode::Convertir);
        QTest::newRow("--out P") << QStringList{QStringLiteral("--out"), QStringLiteral("P")} + menu << "P"
                                 << 1 << false << int(Options::Mode::Convertir);
        // --for begins both long names of -f. They lead to the same option, so this is not
        // ambiguous, unlike --s, whose matches are different options.
        QTest::newRow("--for, les deux noms de -f")
            << QStringList{QStringLiteral("--for"), QStringLiteral("-oP")} + menu << "P" << 1 << true
            << int(Options::Mode::Convertir);
        QTest::newRow("-j2 -j4") << QStringList{QStringLiteral("-j2"), QStringLiteral("-j4"),
                                                QStringLiteral("-oP")} +
                                        menu
                                 << "P" << 4 << false << int(Options::Mode::Convertir);
        // The short and the long form set the same value, so B replaces A although the spelling
        // changes.
        QTest::newRow("-o A --sortie B") << QStringList{QStringLiteral("-o"), QStringLiteral("A"),
                                                        QStringLiteral("--sortie"), QStringLiteral("B")} +
                                                menu
                                         << "B" << 1 << false << int(Options::Mode::Convertir);
        QTest::newRow("--ch") << QStringList{QStringLiteral("--ch")} + menu << QString() << 1 << false
                              << int(Options::Mode::Verifier);
        // Help and version must be accepted without a menu, which the conversion and the check
        // refuse.
        QTest::newRow("--aide") << QStringList{QStringLiteral("--aide")} << QString() << 1 << false
                                << int(Options::Mode::Aide);
        QTest::newRow("--vers") << QStringList{QStringLiteral("--vers")} << QString() << 1 << false
                                << int(Options::Mode::Version);
        // What follows -- is an argument even if it starts with a dash: --for is a file name here,
        // so forcer stays false.
        QTest::newRow("après --") << QStringList{QStringLiteral("-oP"), QStringLiteral("--"),
                                                 QStringLiteral("--for")}
                                  << "P" << 1 << false << int(Options::Mode::Convertir);
    }
    void commeGetoptLong()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, parent);
        QFETCH(int, taches);
        QFETCH(bool, forcer);
        QFETCH(int, mode);
        // The list starts with the program's name, as argv does. The 1 passed at the end agrees
        // with the number of jobs that the rows without -j expect.
        const Options options = lireOptions(QStringList{QStringLiteral("qmb2kel")} + arguments, 1);
        QCOMPARE(int(options.mode), mode);
        QCOMPARE(options.parent, parent);
        QCOMPARE(options.forcer, forcer);
        // The number of jobs is compared for conversions only; in the other rows the 1 merely
        // fills the column.
        if (mode == int(Options::Mode::Convertir))
            QCOMPARE(options.taches, taches);
    }

    // The help, the manual page and the bash completion name the options the parser reads, each under all
    // its names and no other: all three are made from its table.
    void troisListesUneTable()
    {
        QSet<QString> table;
        // The loop must take references, because the address of each entry is compared below with
        // the one decouperLigne reports. That holds only while tableOptions hands out the same
        // objects on each call.
        for (const DefinitionOption &option : tableOptions()) {
            QStringList noms{option.nomLong()};
            if (option.court)
                noms << QStringLiteral("-") + QChar::fromLatin1(option.court);
            if (option.alias)
                noms << option.aliasLong();
            for (const QString &nom : std::as_const(noms)) {
                // "valeur" is there for the options that need a value; after a flag it is a plain
                // argument. Either way one option must be read, and it must be this very entry of
                // the table.
                const LigneLue lue = decouperLigne({nom, QStringLiteral("valeur")});
                QVERIFY2(lue.options.size() == 1 && lue.options.front().definition == &option,
                         qPrintable(nom));
                table << nom;
            }
        }

        // --help: the option lines, then "--output pour --sortie" for each other name.
        const Execution aide = executer({QStringLiteral("--help")});
        QSet<QString> dansAide;
        // Matches two spaces, an optional short name and a long name at the start of a line: "
        // -V, --version" gives -V and --version. Without a short name the first capture is empty
        // and is kept out of the set. A hyphen inside a long name would end the capture early, so
        // such a name would need a wider pattern.
        static const QRegularExpression ligneOption(QStringLiteral("^  (?:(-\\S), )?\\s*(--[a-z0-9]+)"),
                                                    QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch &trouve : ligneOption.globalMatch(aide.sortie)) {
            if (!trouve.captured(1).isEmpty())
                dansAide << trouve.captured(1);
            dansAide << trouve.captured(2);
        }
        // Both captures are added, so a name misspelt on either side of "pour" appears as an extra
        // one. Unlike the pattern above, this one accepts letters only.
        static const QRegularExpression autreNom(QStringLiteral("(--[a-z]+)\\s+pour\\s+(--[a-z]+)"));
        for (const QRegularExpressionMatch &trouve : autreNom.globalMatch(aide.sortie))
            dansAide << trouve.captured(1) << trouve.captured(2);
        // Sets are compared whole: an option missing from the help fails, and so does one that the
        // parser does not know.
        QCOMPARE(dansAide, table);

        // The manual page: the line after each .TP of its OPTIONS section.
        const QString page = QString::fromUtf8(lireFichier(QStringLiteral(CHEMIN_PAGE_QMB2KEL)));
        // Keeps what lies between the OPTIONS heading and the next .SH, or the end of the page, so
        // that option names in bold elsewhere are not collected.
        const QString section =
            page.section(QStringLiteral("\n.SH OPTIONS\n"), 1).section(QStringLiteral("\n.SH "), 0, 0);
        QSet<QString> dansPage;
        static const QRegularExpression entete(QStringLiteral("^\\.TP\n(.*)$"),
                                               QRegularExpression::MultilineOption);
        // In the page a hyphen is written \- and bold runs from \fB to \fR, so \fB\-\-sortie\fR is
        // captured as \-\-sortie and becomes --sortie once its backslashes are removed. Names not
        // set in bold this way are not found.
        static const QRegularExpression nomRoff(QStringLiteral("\\\\fB((?:\\\\-)+[A-Za-z0-9]+)\\\\fR"));
        for (const QRegularExpressionMatch &ligne : entete.globalMatch(section))
            for (const QRegularExpressionMatch &nom : nomRoff.globalMatch(ligne.captured(1)))
                dansPage << nom.captured(1).remove(u'\\');
        QCOMPARE(dansPage, table);

        // The completion, loaded over bash-completion as an interactive shell does, after "qmb2kel -".
        QProcess bash;
        // Fills by hand the variables that bash sets before it calls a completion function: the
        // word at index 1 is being completed, and the cursor is at 9, the length of "qmb2kel -".
        // The function receives the command, the current word and the previous one. After -c the
        // first extra argument becomes $0, hence the "completion" in front of the path read as $1.
        // bash-completion must be installed at the path given.
        bash.start(
            QStringLiteral("bash"),
            {QStringLiteral("-c"),
             QStringLiteral("source /usr/share/bash-completion/bash_completion; source \"$1\"; "
                            "COMP_WORDS=(qmb2kel -); COMP_CWORD=1; COMP_LINE='qmb2kel -'; COMP_POINT=9; "
                            "_comp_qmb2kel qmb2kel - qmb2kel; printf '%s\\n' \"${COMPREPLY[@]}\""),
             QStringLiteral("completion"), QStringLiteral(CHEMIN_COMPLETION_QMB2KEL)});
        QVERIFY(bash.waitForFinished(60000));
        const QStringList proposees =
            QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // printf writes one proposal a line, and an empty COMPREPLY gives one blank line that the
        // split drops. The set ignores order and repeats.
        QCOMPARE(QSet<QString>(proposees.begin(), proposees.end()), table);
    }
};

// Supplies the main function; the moc code included below must follow the class it describes.
QTEST_MAIN(TestOptions)
#include "test_options.moc"
