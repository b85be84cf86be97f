// The command line: wrong calls and the help.

#include "Lancement.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A wrong call: one line naming what is wrong, the pointer to --help, exit 2, nothing written.
    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("raison");
        QTest::newRow("-o sans fichier")
            << QStringList{QStringLiteral("-o"), QStringLiteral("PARENT")} << "aucun menu";
        QTest::newRow("-o sans sa valeur")
            << QStringList{QStringLiteral("MENU"), QStringLiteral("-o")} << "« -o » attend une valeur";
        QTest::newRow("-o deux fois")
            << QStringList{QStringLiteral("-o"), QStringLiteral("PARENT"), QStringLiteral("--sortie"),
                           QStringLiteral("PARENT"), QStringLiteral("MENU")}
            << "« --sortie » est donnée deux fois";
        QTest::newRow("option inconnue")
            << QStringList{QStringLiteral("--inconnue"), QStringLiteral("MENU"), QStringLiteral("PARENT")}
            << "option inconnue : « --inconnue »";
        QTest::newRow("option courte inconnue")
            << QStringList{QStringLiteral("-fz"), QStringLiteral("MENU"), QStringLiteral("PARENT")}
            << "option inconnue : « -z »";
        QTest::newRow("trois arguments")
            << QStringList{QStringLiteral("MENU"), QStringLiteral("MENU"), QStringLiteral("PARENT")}
            << "-o PARENT";
        QTest::newRow("un dossier sans -r")
            << QStringList{QStringLiteral("-o"), QStringLiteral("PARENT"), QStringLiteral("DOSSIER")} << "-r";
        QTest::newRow("-r sans -o") << QStringList{QStringLiteral("-r"), QStringLiteral("DOSSIER"),
                                                   QStringLiteral("PARENT")}
                                    << "-o PARENT";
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
        QFile::copy(QStringLiteral(CHEMIN_EXEMPLE), qmb);
        arguments.replaceInStrings(QStringLiteral("PARENT"), parent);
        arguments.replaceInStrings(QStringLiteral("MENU"), qmb);
        arguments.replaceInStrings(QStringLiteral("DOSSIER"), dossier.path());
        const Execution e = executer(arguments);
        QCOMPARE(e.code, 2);
        QVERIFY(e.sortie.isEmpty());
        const QStringList lignes = e.erreurs.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lignes.size(), 2);
        QVERIFY2(lignes.at(0).startsWith(QStringLiteral("qmb2kel : ")) && lignes.at(0).contains(raison),
                 qPrintable(e.erreurs));
        QCOMPARE(lignes.at(1), QStringLiteral("Saisissez « qmb2kel --help » pour plus d'informations."));
        QVERIFY(!QFileInfo::exists(parent));
    }

    // The help is ours from end to end: French, no line wider than 80 columns, the exit codes listed.
    void aide()
    {
        for (const QString &option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const Execution e = executer({option});
            QCOMPARE(e.code, 0);
            for (const QString &ligne : e.sortie.split(u'\n'))
                QVERIFY2(ligne.size() <= 80, qPrintable(ligne));
            for (const char *attendu :
                 {"Utilisation : qmb2kel", "Code de sortie", "  2    l'appel est incorrect", "-V, --version",
                  "--rapport", "-r, --recursif", "-0, --nul"})
                QVERIFY2(e.sortie.contains(QString::fromUtf8(attendu)), attendu);
            for (const char *anglais : {"Displays", "help-all", "Options:"})
                QVERIFY2(!e.sortie.contains(QString::fromUtf8(anglais)), anglais);
        }
        const Execution version = executer({QStringLiteral("-V")});
        QCOMPARE(version.code, 0);
        QVERIFY(version.sortie.startsWith(QStringLiteral("qmb2kel ")));
    }
};

QTEST_MAIN(TestOptions)
#include "test_options.moc"
