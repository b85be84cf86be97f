// What qmb2kel writes on its standard output and error: names by their bytes, a standard output that
// takes nothing, the progress line and the summary.

#include "CompteRendu.h"
#include "Essai.h"
#include "Lancement.h"
#include "MenuLot.h"
#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

class TestSortie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A standard output that takes nothing (a full disk) is a failure, as for GNU tools: the caller would
    // otherwise get a success without the project's path. The cause is the one the failed write got,
    // whatever came after it; a standard output the caller closed is said closed.
    void sortieStandardPleine_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("sortie");
        QTest::addColumn<QString>("attendue");
        const QString plein = QStringLiteral(
            "Erreur n°61 : Disque plein. En écrivant la sortie standard : le disque est plein.");
        const QString fermee =
            QStringLiteral("Erreur n°57 : Erreur d'entrée/sortie. En écrivant la sortie standard : le "
                           "descripteur est fermé.");
        QTest::newRow("conversion") << QStringList() << "/dev/full" << plein;
        QTest::newRow("--verifier") << QStringList{QStringLiteral("--verifier")} << "/dev/full" << plein;
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << "/dev/full" << plein;
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << "/dev/full" << plein;
        QTest::newRow("conversion, fermée") << QStringList() << QString() << fermee;
    }
    void sortieStandardPleine()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, sortie);
        QFETCH(QString, attendue);
        QTemporaryDir dossier;
        QStringList arguments = options;
        arguments << QStringLiteral(CHEMIN_EXEMPLE);
        if (options.isEmpty())
            arguments << dossier.filePath(QStringLiteral("sortie"));
        QProcess qmb2kel;
        if (sortie.isEmpty())
            qmb2kel.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
        else
            qmb2kel.setStandardOutputFile(sortie);
        qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL), arguments);
        QVERIFY(qmb2kel.waitForFinished(60000));
        const QString erreurs = QString::fromUtf8(qmb2kel.readAllStandardError());
        QCOMPARE(qmb2kel.exitCode(), 1);
        // Said last, once all else is written.
        QCOMPARE(erreurs.trimmed().split(u'\n').constLast(), attendue);
    }

    // A name in an old code page keeps its bytes from the command line to the disk and to standard output:
    // the menu is found, the folders are made under that name, the tree keeps it, the report holds it, and
    // a message shows it escaped.
    void nomsNonUtf8_data()
    {
        QTest::addColumn<QByteArrayList>("arguments"); // "@" stands for the test's folder
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("sortie");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("menu") << QByteArrayList{"@/caf\xE9.qmb", "@/sortie"} << 0
                              << QByteArray("@/sortie/Titre.kel\n") << QString();
        QTest::newRow("dossier de sortie") << QByteArrayList{"@/menu.qmb", "@/caf\xE9"} << 0
                                           << QByteArray("@/caf\xE9/Titre.kel\n") << QString();
        QTest::newRow("dossier dérivé, -0, rapport")
            << QByteArrayList{"-0", "--rapport", "@/rapport.csv", "-o", "@/lot", "@/caf\xE9.qmb"} << 0
            << QByteArray("@/lot/caf\xE9/Titre.kel\0", 21) << QString();
        QTest::newRow("arbre") << QByteArrayList{"-r", "-o", "@/arbre", "@/menus"} << 0
                               << QByteArray("@/arbre/d\xE9/caf\xE9/Titre.kel\n") << QString();
        QTest::newRow("menu absent") << QByteArrayList{"@/absent\xE9.qmb", "@/sortie"} << 1 << QByteArray()
                                     << QStringLiteral("absent\\xE9.qmb");
        QTest::newRow("aperçu") << QByteArrayList{"--apercu", "@/caf\xE9.png", "@/caf\xE9.qmb"} << 0
                                << QByteArray() << QString();
    }

    void nomsNonUtf8()
    {
        QFETCH(QByteArrayList, arguments);
        QFETCH(int, code);
        QFETCH(QByteArray, sortie);
        QFETCH(QString, erreur);
        QTemporaryDir dossier;
        const QByteArray racine = QFile::encodeName(dossier.path());
        // Qt's removal would not find such names again.
        const auto nettoyage = qScopeGuard([&] { std::filesystem::remove_all(racine.toStdString()); });
        const QByteArray contenu = menu(QStringLiteral("Titre"), 2);
        const auto poser = [&](const QByteArray &chemin) {
            QFile fichier;
            const int fd = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            QVERIFY(fd >= 0 && fichier.open(fd, QIODevice::WriteOnly, QFile::AutoCloseHandle));
            QCOMPARE(fichier.write(contenu), contenu.size());
        };
        poser(racine + "/caf\xE9.qmb");
        poser(racine + "/menu.qmb");
        QCOMPARE(::mkdir((racine + "/menus").constData(), 0700), 0);
        QCOMPARE(::mkdir((racine + "/menus/d\xE9").constData(), 0700), 0);
        poser(racine + "/menus/d\xE9/caf\xE9.qmb");

        // QProcess would hand the program its arguments through Qt's text: started by bytes.
        std::vector<QByteArray> octets{CHEMIN_QMB2KEL};
        for (const QByteArray &argument : arguments)
            octets.push_back(QByteArray(argument).replace('@', racine));
        std::vector<char *> argv;
        for (QByteArray &argument : octets)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const QByteArray fichierSortie = racine + "/stdout", fichierErreurs = racine + "/stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, fichierSortie.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, fichierErreurs.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        QCOMPARE(posix_spawn(&pid, CHEMIN_QMB2KEL, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int etat = 0;
        QCOMPARE(::waitpid(pid, &etat, 0), pid);
        const QString erreurs = QString::fromUtf8(lireFichier(QFile::decodeName(fichierErreurs)));
        QVERIFY2(WIFEXITED(etat) && WEXITSTATUS(etat) == code, qPrintable(erreurs));
        const QByteArray attendue = QByteArray(sortie).replace('@', racine);
        QCOMPARE(lireFichier(QFile::decodeName(fichierSortie)), attendue);
        if (!erreur.isEmpty())
            QVERIFY2(erreurs.contains(erreur), qPrintable(erreurs));

        // Each project where standard output says, the preview where it was asked, under no name of Qt's
        // making.
        QByteArrayList faits = attendue.split(attendue.endsWith('\0') ? '\0' : '\n');
        if (arguments.contains("--apercu"))
            faits << racine + "/caf\xE9.png";
        for (const QByteArray &fait : std::as_const(faits))
            if (!fait.isEmpty())
                QVERIFY2(::access(fait.constData(), R_OK) == 0, fait.constData());
        for (const auto &entree : std::filesystem::recursive_directory_iterator(racine.toStdString()))
            QVERIFY2(entree.path().string().find("\xEF\xBF\xBD") == std::string::npos, entree.path().c_str());
        if (arguments.contains("--rapport"))
            QVERIFY(lireFichier(QFile::decodeName(racine + "/rapport.csv"))
                        .contains(racine + "/caf\xE9.qmb,converti," + racine + "/lot/caf\xE9/Titre.kel,"));
    }

    // A project path holding a line feed cannot be one line of the output: refused before anything is
    // written, unless -0 ends each path with a NUL byte.
    void cheminsAvecSautDeLigne()
    {
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("deux\nlignes.qmb"));
        ecrireFichier(qmb, menu(QStringLiteral("L"), 1));
        const QString parent = dossier.filePath(QStringLiteral("parent"));
        const Execution refus = executer({QStringLiteral("-o"), parent, qmb});
        QCOMPARE(refus.code, 1);
        QVERIFY2(refus.erreurs.contains(QStringLiteral("Erreur n°52 : ")) &&
                     refus.erreurs.contains(QStringLiteral("-0")) &&
                     refus.erreurs.contains(QStringLiteral("deux\\nlignes.qmb : ")),
                 qPrintable(refus.erreurs));
        QVERIFY(!QFileInfo::exists(parent));
        const Execution e = executer({QStringLiteral("-0"), QStringLiteral("-o"), parent, qmb});
        QCOMPARE(e.code, 0);
        QCOMPARE(e.sortie, parent + QStringLiteral("/deux\nlignes/L.kel") + QChar(0));
    }

    // What the user reads on standard error. With a line in place: failures and warnings above it as
    // they happen, the line gone at the end, the summary and the failures named again in order. Without
    // (a pipe, TERM=dumb): not one control code, and the summary's list alone. Names are shown escaped.
    void compteRendu_data()
    {
        QTest::addColumn<bool>("enPlace");
        QTest::addColumn<QString>("erreurs");
        const QString efface = QStringLiteral("\r\033[K");
        const QString echec =
            QStringLiteral("a\\x1B[31m.qmb : Erreur n°1001 : L'archive ne peut pas être lue.\n");
        QTest::newRow("terminal") << true
                                  << QStringLiteral("[1/2] a\\x1B[31m.qmb : 1/4 boutons") + efface +
                                         QStringLiteral("[2/2] b.qmb : 2/2 boutons") + efface +
                                         QStringLiteral("b.qmb : Attention : sans titre\n") +
                                         QStringLiteral("[2/2] b.qmb : 2/2 boutons") + efface + echec +
                                         QStringLiteral("[2/2] b.qmb : 2/2 boutons") + efface +
                                         QStringLiteral("2 menus : 1 converti, 1 en échec.\n") + echec;
        QTest::newRow("tube") << false
                              << QStringLiteral(
                                     "b.qmb : Attention : sans titre\n2 menus : 1 converti, 1 en échec.\n") +
                                     echec;
    }

    void compteRendu()
    {
        QFETCH(bool, enPlace);
        QFETCH(QString, erreurs);
        QBuffer sortie;
        sortie.open(QIODevice::WriteOnly);
        QString texteErreurs;
        QTextStream fluxSortie(&sortie), fluxErreurs(&texteErreurs);
        CompteRendu compte({enPlace, false, true, [] { return 80; }, 2, false, horlogeALaSeconde()},
                           fluxSortie, fluxErreurs);
        std::vector<MenuLot> menus(2);
        menus[0].fichier = QStringLiteral("a\033[31m.qmb");
        menus[1].fichier = QStringLiteral("b.qmb");
        compte.progression(0, menus[0].fichier, 1, 4);
        compte.progression(1, menus[1].fichier, 2, 2);
        compte.avertissement(menus[1].fichier, QStringLiteral("sans titre"));
        menus[1].issue = MenuLot::Issue::Converti;
        menus[1].projet = QStringLiteral("/p/b/B.kel");
        menus[0].issue = MenuLot::Issue::Echec;
        menus[0].erreur = Erreur(Echec::ArchiveIllisible);
        compte.echec(menus[0].fichier, *menus[0].erreur);
        QCOMPARE(sortie.data(), QByteArray());
        compte.effacer();
        compte.projets(menus, false);
        compte.bilan(menus, false);
        QCOMPARE(sortie.data(), QByteArray("/p/b/B.kel\n"));
        QCOMPARE(texteErreurs, erreurs);
        if (!enPlace)
            QVERIFY(!texteErreurs.contains(u'\033') && !texteErreurs.contains(u'\r'));
    }

    // A single menu on a terminal: its project's path starts a line of its own, not the end of the line in
    // place. Both streams write to one device, as both reach one terminal.
    void compteRenduSeul()
    {
        QBuffer terminal;
        terminal.open(QIODevice::WriteOnly);
        QTextStream fluxSortie(&terminal), fluxErreurs(&terminal);
        CompteRendu compte({true, false, false, [] { return 80; }, 1, false, horlogeALaSeconde()}, fluxSortie,
                           fluxErreurs);
        std::vector<MenuLot> menus(1);
        menus[0].fichier = QStringLiteral("a.qmb");
        compte.progression(0, menus[0].fichier, 4, 4);
        menus[0].issue = MenuLot::Issue::Converti;
        menus[0].projet = QStringLiteral("/p/a/A.kel");
        compte.projets(menus, false);
        compte.bilan(menus, false);
        QCOMPARE(terminal.data(), QByteArray("a.qmb : 4/4 boutons\r\033[K/p/a/A.kel\n"));
    }

    // A line updated in place never wraps: cut to the terminal's width.
    void compteRenduEtroit()
    {
        QString sortie, texteErreurs;
        QTextStream fluxSortie(&sortie), fluxErreurs(&texteErreurs);
        CompteRendu compte({true, false, false, [] { return 40; }, 1, false, horlogeALaSeconde()}, fluxSortie,
                           fluxErreurs);
        compte.progression(0, QString(100, u'x'), 3, 9);
        QCOMPARE(texteErreurs.size(), 39);
    }

    // A person reads a terminal, and a terminal takes a name's control characters for commands: the title
    // of a window, a cleared screen, C1 controls from a title's undefined bytes. There, standard output
    // shows every path escaped, as error texts show names; to a pipe, a file or with -0, the bytes stay.
    void nomsSurUnTerminal_data()
    {
        QTest::addColumn<QByteArrayList>("options");
        QTest::addColumn<bool>("lot");
        QTest::newRow("un menu") << QByteArrayList{} << false;
        QTest::newRow("-o") << QByteArrayList{"-j2", "-o"} << true;
    }
    void nomsSurUnTerminal()
    {
        if (!terminalPossible())
            QSKIP("no pseudo-terminal here");
        QFETCH(QByteArrayList, options);
        QFETCH(bool, lot);
        QTemporaryDir dossier;
        const QByteArray racine = QFile::encodeName(dossier.path());
        const auto nettoyage = qScopeGuard([&] { std::filesystem::remove_all(racine.toStdString()); });
        const QByteArray piege = "\x1B]0;owned\x07\x1B[2J";
        const QByteArray qmb = racine + '/' + piege + ".qmb";
        // Windows-1252's undefined bytes read as the C1 controls U+008D, U+0090, U+009D.
        const QString titre = QStringLiteral("T") + QChar(0x8D) + QChar(0x90) + QChar(0x9D);
        ecrireFichier(QFile::decodeName(qmb), menu(titre, 1));
        const QByteArray parent = racine + "/sortie";
        const QByteArray projet = parent + '/' + piege + '/' + titre.toUtf8() + ".kel";
        const QByteArrayList arguments =
            lot ? options + QByteArrayList{parent, qmb} : QByteArrayList{qmb, parent + '/' + piege};
        const QByteArray vu = visible(QFile::decodeName(projet)).toUtf8();

        const ExecutionTerminal terminal = executerSurTerminal(arguments, {STDOUT_FILENO});
        QVERIFY2(terminal.code == 0, terminal.erreurs.constData());
        QCOMPARE(terminal.terminal, vu + '\n');
        QVERIFY(vu.contains("\\x1B]0;owned\\x07\\x1B[2J/T\\x8D\\x90\\x9D.kel"));
        for (const char octet : terminal.terminal)
            QVERIFY2(static_cast<unsigned char>(octet) >= 0x20 || octet == '\n',
                     qPrintable(QString::number(octet)));
        QVERIFY(!terminal.terminal.contains("\xC2\x8D") && !terminal.terminal.contains("\xC2\x9D"));

        // Once converted, the same call again to a file, then with -0 to the terminal: the path's bytes.
        const ExecutionTerminal fichier = executerSurTerminal(arguments, {});
        QCOMPARE(fichier.code, 0);
        QCOMPARE(fichier.sortie, projet + '\n');
        const ExecutionTerminal nul = executerSurTerminal(QByteArrayList{"-0"} + arguments, {STDOUT_FILENO});
        QCOMPARE(nul.code, 0);
        QCOMPARE(nul.terminal, projet + '\0');
    }
};

QTEST_MAIN(TestSortie)
#include "test_sortie.moc"
