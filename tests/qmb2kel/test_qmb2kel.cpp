// qmb2kel as a user runs it: the sample menu, inputs it must refuse, several menus in one call.

#include "Archive.h"
#include "Essai.h"
#include "Lot.h"
#include "Menu.h"
#include "erreurs/Erreur.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

struct Execution
{
    int code = -1;
    QString sortie, erreurs;
};

Execution executer(const QStringList &arguments)
{
    QProcess qmb2kel;
    qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL), arguments);
    qmb2kel.waitForFinished(60000);
    return {qmb2kel.exitCode(), QString::fromUtf8(qmb2kel.readAllStandardOutput()),
            QString::fromUtf8(qmb2kel.readAllStandardError())};
}

QByteArray menu(const QString &titre, int boutons)
{
    DescriptionMenu description;
    description.titre = titre;
    description.boutons = boutons;
    description.taille = QSize(64, 48);
    return fabriquerArchive(fabriquerMenu(description).entrees);
}

bool espacesRetires()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("qmb2kel-*")}, QDir::Dirs).isEmpty();
}

} // namespace

class TestQmb2kel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuExemple()
    {
        QTemporaryDir dossier;
        const QString sortie = dossier.filePath(QStringLiteral("parent/Accueil"));
        const Execution e = executer({QStringLiteral(CHEMIN_EXEMPLE), sortie});
        QCOMPARE(e.code, 0);
        const QString projet = e.sortie.trimmed().split(u'\n').last();
        QCOMPARE(projet, sortie + QStringLiteral("/Accueil.kel"));
        QVERIFY(lireFichier(projet).startsWith(
            "[Format]\r\nEditeur=Convertisseur QMB --> KEL\r\nVersion=1.3.3\r\n"));
        const QStringList fichiers = QDir(sortie).entryList(QDir::Files);
        for (const char *nom : {"ImageFond.jpg", "Icone.ico", "Musique.mp3", "FiltreTransparence.bmp",
                                "Bouton0_normal.bmp", "Bouton3_clc.bmp"})
            QVERIFY2(fichiers.contains(QString::fromLatin1(nom)), nom);
        QVERIFY2(e.erreurs.isEmpty(), qPrintable(e.erreurs));
        QVERIFY2(QDir(QDir::tempPath()).entryList({QStringLiteral("qmb2kel-*")}, QDir::Dirs).isEmpty(),
                 "the private workspace is removed");
    }

    void refus_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("numero");
        QTest::newRow("not an archive") << QByteArray("pas une archive") << "Erreur n°1001 : ";
        QTest::newRow("missing file") << QByteArray() << "Erreur n°53 : ";
    }
    void refus()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, numero);
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("menu.qmb"));
        if (!contenu.isEmpty())
            ecrireFichier(qmb, contenu);
        const Execution e = executer({qmb, dossier.filePath(QStringLiteral("sortie"))});
        QCOMPARE(e.code, 1);
        QVERIFY2(e.erreurs.startsWith(numero), qPrintable(e.erreurs));
        QVERIFY(e.sortie.isEmpty());
        QVERIFY(QDir(QDir::tempPath()).entryList({QStringLiteral("qmb2kel-*")}, QDir::Dirs).isEmpty());
    }

    // Each archive given with -o lands where the single form would put it, byte for byte; a refused one
    // leaves the others and the folder of its namesake untouched.
    void plusieurs_data()
    {
        QTest::addColumn<QStringList>("archives");
        QTest::addColumn<QByteArrayList>("contenus");
        QTest::addColumn<QStringList>("dossiers"); // of the archives converted, in order
        QTest::addColumn<QString>("refusee");
        QTest::addColumn<int>("numero");
        const QByteArray exemple = lireFichier(QStringLiteral(CHEMIN_EXEMPLE));
        QTest::newRow("tous convertis")
            << QStringList{"Accueil.qmb", "b.tar.qmb", "C"}
            << QByteArrayList{exemple, menu(QStringLiteral("Deux"), 2), menu(QStringLiteral("Trois"), 1)}
            << QStringList{"Accueil", "b.tar", "C"} << QString() << 0;
        QTest::newRow("un mauvais au milieu")
            << QStringList{"a.qmb", "b.qmb", "c.qmb"}
            << QByteArrayList{menu(QStringLiteral("Un"), 1), "pas une archive",
                              menu(QStringLiteral("Trois"), 2)}
            << QStringList{"a", "c"} << QStringLiteral("b.qmb") << 1001;
        QTest::newRow("deux fois le même nom")
            << QStringList{"un/x.qmb", "deux/x.QMB"}
            << QByteArrayList{menu(QStringLiteral("Premier"), 2), menu(QStringLiteral("Second"), 3)}
            << QStringList{"x"} << QStringLiteral("deux/x.QMB") << 75;
    }
    void plusieurs()
    {
        QFETCH(QStringList, archives);
        QFETCH(QByteArrayList, contenus);
        QFETCH(QStringList, dossiers);
        QFETCH(QString, refusee);
        QFETCH(int, numero);
        QTemporaryDir dossier;
        QStringList chemins;
        for (qsizetype i = 0; i < archives.size(); ++i) {
            chemins << dossier.filePath(archives.at(i));
            QDir().mkpath(QFileInfo(chemins.last()).path());
            ecrireFichier(chemins.last(), contenus.at(i));
        }
        const QString parent = dossier.filePath(QStringLiteral("parent"));
        const Execution e = executer(QStringList{QStringLiteral("-o"), parent} + chemins);

        // The single form, archive by archive, into a reference folder.
        const QString reference = dossier.filePath(QStringLiteral("reference"));
        QStringList attendus;
        for (qsizetype i = 0, j = 0; j < dossiers.size(); ++i) {
            if (archives.at(i) == refusee)
                continue;
            const Execution seul = executer({chemins.at(i), reference + QLatin1Char('/') + dossiers.at(j)});
            QCOMPARE(seul.code, 0);
            attendus << parent + seul.sortie.trimmed().mid(reference.size());
            ++j;
        }

        QCOMPARE(e.code, refusee.isEmpty() ? 0 : 1);
        QCOMPARE(e.sortie, attendus.isEmpty() ? QString() : attendus.join(u'\n') + u'\n');
        QCOMPARE(arbre(parent), arbre(reference));
        if (refusee.isEmpty()) {
            QVERIFY2(e.erreurs.isEmpty(), qPrintable(e.erreurs));
        } else {
            const QString prefixe =
                QStringLiteral("%1 : Erreur n°%2 : ").arg(dossier.filePath(refusee)).arg(numero);
            QVERIFY2(e.erreurs.startsWith(prefixe) && e.erreurs.count(u'\n') == 1, qPrintable(e.erreurs));
        }
        QVERIFY(espacesRetires());
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("-o sans fichier") << QStringList{"-o", "PARENT"};
        QTest::newRow("-o sans son dossier") << QStringList{"MENU", "-o"};
        QTest::newRow("-o deux fois") << QStringList{"-o", "PARENT", "--sortie", "PARENT", "MENU"};
        QTest::newRow("option inconnue") << QStringList{"--inconnue", "MENU", "PARENT"};
        QTest::newRow("trois arguments") << QStringList{"MENU", "MENU", "PARENT"};
    }
    void usage()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dossier;
        const QString parent = dossier.filePath(QStringLiteral("parent"));
        const QString qmb = dossier.filePath(QStringLiteral("menu.qmb"));
        QFile::copy(QStringLiteral(CHEMIN_EXEMPLE), qmb);
        arguments.replaceInStrings(QStringLiteral("PARENT"), parent);
        arguments.replaceInStrings(QStringLiteral("MENU"), qmb);
        const Execution e = executer(arguments);
        QCOMPARE(e.code, 2);
        QVERIFY(e.sortie.isEmpty());
        QVERIFY2(e.erreurs.contains(QStringLiteral("--sortie <PARENT>")), qPrintable(e.erreurs));
        QVERIFY(!QFileInfo::exists(parent));
    }

    void compteRendu_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QString>("erreurs");
        const QString echec = QStringLiteral("c.qmb : Erreur n°1001 : L'archive ne peut pas être lue.\n");
        QTest::newRow("terminal") << true << QStringLiteral("[2/3] b.qmb\n[3/3] c.qmb\n") + echec;
        QTest::newRow("tube") << false << echec;
    }
    void compteRendu()
    {
        QFETCH(bool, terminal);
        QFETCH(QString, erreurs);
        QString sortie, texteErreurs;
        QTextStream fluxSortie(&sortie), fluxErreurs(&texteErreurs);
        CompteRendu compte(terminal, fluxSortie, fluxErreurs);
        compte.debut(2, 3, QStringLiteral("b.qmb"));
        compte.reussite(QStringLiteral("/p/b/B.kel"));
        compte.debut(3, 3, QStringLiteral("c.qmb"));
        compte.echec(QStringLiteral("c.qmb"), Erreur(Echec::ArchiveIllisible));
        QCOMPARE(sortie, QStringLiteral("/p/b/B.kel\n"));
        QCOMPARE(texteErreurs, erreurs);
    }
};

QTEST_MAIN(TestQmb2kel)
#include "test_qmb2kel.moc"
