// qmb2kel converting one menu as a user runs it: the sample, archives it refuses, folders that are not
// its own, what a failure leaves, a small disk, few descriptors, no display.

#include "Essai.h"
#include "Lancement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <iterator>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A menu whose second button cannot be cut: the run fails after writing the first one's bitmaps.
QByteArray menuRateAuDeuxieme()
{
    return menu(QStringLiteral("Rate"), 2,
                btnIni({QStringLiteral("[Param]"), QStringLiteral("Title=Rate"), QStringLiteral("[Bouton1]"),
                        QStringLiteral("PosX=1"), QStringLiteral("PosY=1"), QStringLiteral("Width=8"),
                        QStringLiteral("Height=8"), QStringLiteral("[Bouton2]"), QStringLiteral("PosX=1"),
                        QStringLiteral("PosY=1"), QStringLiteral("Width=0"), QStringLiteral("Height=8")}));
}

// The number on the first line after the first "[Bouton]" of a project file.
double premierePosition(const QString &projet)
{
    const QStringList lignes = QString::fromLatin1(lireFichier(projet)).split(QStringLiteral("\r\n"));
    return lignes.at(lignes.indexOf(QStringLiteral("[Bouton]")) + 1).toDouble();
}

} // namespace

class TestConversion : public QObject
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
        QTest::newRow("pas une archive") << QByteArray("pas une archive") << "Erreur n°1001 : ";
        QTest::newRow("fichier manquant") << QByteArray() << "Erreur n°53 : ";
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

    // A folder that holds another menu's project is refused, and left exactly as it was, unless -f says
    // to write into it; the same menu again, or a folder without a project, is written as before.
    void autreProjet_data()
    {
        QTest::addColumn<QString>("present"); // a project file already in the output folder
        QTest::addColumn<bool>("forcer");
        QTest::addColumn<int>("code");
        QTest::newRow("dossier vide") << QString() << false << 0;
        QTest::newRow("le même menu") << "Accueil.kel" << false << 0;
        QTest::newRow("un autre menu") << "Autre.kel" << false << 1;
        QTest::newRow("un autre menu, en capitales") << "AUTRE.KEL" << false << 1;
        QTest::newRow("projet caché sans titre") << ".kel" << false << 1;
        QTest::newRow("un autre menu, -f") << "Autre.kel" << true << 0;
    }

    void autreProjet()
    {
        QFETCH(QString, present);
        QFETCH(bool, forcer);
        QFETCH(int, code);
        QTemporaryDir dossier;
        const QString sortie = dossier.filePath(QStringLiteral("sortie"));
        QDir().mkpath(sortie);
        ecrireFichier(sortie + QStringLiteral("/Bouton0_normal.bmp"), "ancien");
        if (!present.isEmpty())
            ecrireFichier(sortie + u'/' + present, "projet");
        const Arbre avant = arbre(sortie);
        QStringList arguments{QStringLiteral(CHEMIN_EXEMPLE), sortie};
        if (forcer)
            arguments.prepend(QStringLiteral("--force"));
        const Execution e = executer(arguments);
        QCOMPARE(e.code, code);
        if (code == 0) {
            QCOMPARE(e.sortie, sortie + QStringLiteral("/Accueil.kel\n"));
            QVERIFY(lireFichier(sortie + QStringLiteral("/Bouton0_normal.bmp")).startsWith("BM"));
        } else {
            QVERIFY2(e.erreurs.startsWith(QStringLiteral("Erreur n°75 : ")) && e.erreurs.contains(present) &&
                         e.erreurs.contains(QStringLiteral("-f")),
                     qPrintable(e.erreurs));
            QCOMPARE(arbre(sortie), avant);
        }
        QVERIFY(espacesRetires());
    }

    // A failed conversion takes back what it added: the folders it made, the files it wrote. What was there
    // before stays, whatever it is.
    void echecRetireSesAjouts_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("existant"); // the output folder exists, with a file of its own
        QTest::newRow("pas une archive, dossier nouveau") << QByteArray("pas une archive") << false;
        QTest::newRow("pas une archive, dossier existant") << QByteArray("pas une archive") << true;
        QTest::newRow("échec après des bitmaps, dossier nouveau") << menuRateAuDeuxieme() << false;
        QTest::newRow("échec après des bitmaps, dossier existant") << menuRateAuDeuxieme() << true;
    }

    void echecRetireSesAjouts()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(bool, existant);
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("menu.qmb"));
        ecrireFichier(qmb, contenu);
        const QString base = dossier.filePath(QStringLiteral("base"));
        QDir().mkpath(base);
        const QString sortie = base + QStringLiteral("/a/b");
        if (existant) {
            QDir().mkpath(sortie);
            ecrireFichier(sortie + QStringLiteral("/Bouton99_normal.bmp"), "ancien");
        }
        const Arbre avant = arbre(base);
        const Execution e = executer({qmb, sortie});
        QCOMPARE(e.code, 1);
        QCOMPARE(arbre(base), avant);

        // With -o, a parent made for menus that all failed goes too.
        const QString parent = base + QStringLiteral("/p/q");
        QCOMPARE(executer({QStringLiteral("-o"), parent, qmb}).code, 1);
        QCOMPARE(arbre(base), avant);
        QVERIFY(espacesRetires());
    }

    // A file name that would give the parent itself or its own parent as project folder is refused for
    // that file alone; nothing is written beside or above the parent.
    void nomsQuiRemontent_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::newRow("..qmb") << "..qmb";
        QTest::newRow("...qmb") << "...qmb";
        QTest::newRow("..QMB") << "..QMB";
    }

    void nomsQuiRemontent()
    {
        QFETCH(QString, archive);
        QTemporaryDir dossier;
        const QString base = dossier.filePath(QStringLiteral("base"));
        QDir().mkpath(base + QStringLiteral("/parent"));
        const QString qmb = base + u'/' + archive;
        ecrireFichier(qmb, menu(QStringLiteral("Monte"), 1));
        const QString bon = base + QStringLiteral("/bon.qmb");
        ecrireFichier(bon, menu(QStringLiteral("Bon"), 1));
        const Arbre avant = arbre(base);
        const Execution e = executer({QStringLiteral("-o"), base + QStringLiteral("/parent"), qmb, bon});
        QCOMPARE(e.code, 1);
        QVERIFY2(e.erreurs.contains(u'\n' + qmb + QStringLiteral(" : Erreur n°52 : ")),
                 qPrintable(e.erreurs));
        QCOMPARE(e.sortie, base + QStringLiteral("/parent/bon/Bon.kel\n"));
        Arbre apres = arbre(base);
        for (auto it = apres.begin(); it != apres.end();)
            it = it.key().startsWith(QStringLiteral("parent/bon/")) ? apres.erase(it) : std::next(it);
        QCOMPARE(apres, avant);
    }

    // On a small disk, converting again a menu whose new version no longer fits fails before anything is
    // written, naming the disk, and leaves the earlier project exactly as it was.
    void disquePlein()
    {
        if (::geteuid() != 0)
            QSKIP("monter un tmpfs demande d'être root");
        QTemporaryDir dossier;
        const QString disque = dossier.filePath(QStringLiteral("disque"));
        QVERIFY(QDir().mkpath(disque));
        if (::mount("tmpfs", QFile::encodeName(disque).constData(), "tmpfs", 0, "size=1m") != 0)
            QSKIP(qPrintable(QStringLiteral("le tmpfs ne se monte pas ici : %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        const auto demonter =
            qScopeGuard([&] { ::umount2(QFile::encodeName(disque).constData(), MNT_DETACH); });
        const QString petit = dossier.filePath(QStringLiteral("petit.qmb"));
        ecrireFichier(petit, menu(QStringLiteral("Menu"), 2));
        const QString grand = dossier.filePath(QStringLiteral("grand.qmb"));
        ecrireFichier(grand, menu(QStringLiteral("Menu"), 12));
        const QString sortie = disque + QStringLiteral("/projet");
        QCOMPARE(executer({petit, sortie}).code, 0);
        // Room for the small menu once more, not for the large one.
        const QString remplissage = disque + QStringLiteral("/remplissage");
        {
            QFile fichier(remplissage);
            QVERIFY(fichier.open(QIODevice::WriteOnly));
            const QByteArray bloc(4096, 'r');
            while (fichier.write(bloc) == bloc.size() && fichier.flush()) {
            }
        }
        QFile::resize(remplissage, QFileInfo(remplissage).size() - (256 << 10));
        const Arbre avant = arbre(sortie);
        const Execution e = executer({grand, sortie});
        QCOMPARE(e.code, 1);
        QVERIFY2(e.erreurs.startsWith(QStringLiteral("Erreur n°61 : ")) && e.erreurs.contains(sortie),
                 qPrintable(e.erreurs));
        QCOMPARE(arbre(sortie), avant);
        QCOMPARE(executer({petit, sortie}).code, 0);
        QCOMPARE(arbre(sortie), avant);
        QVERIFY(espacesRetires());
    }

    // Short of file descriptors, wherever that stops the run, no private folder stays behind.
    void sansDescripteurs()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("The sanitizers take descriptors of their own: the bound would test them, not us.");
#endif
        QTemporaryDir dossier;
        for (int limite = 4; limite <= 40; ++limite) {
            QProcess qmb2kel;
            qmb2kel.setChildProcessModifier([limite] {
                const rlimit borne{rlim_t(limite), rlim_t(limite)};
                ::setrlimit(RLIMIT_NOFILE, &borne);
            });
            qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL),
                          {QStringLiteral(CHEMIN_EXEMPLE), dossier.filePath(QString::number(limite))});
            QVERIFY(qmb2kel.waitForFinished(60000));
            QVERIFY2(espacesRetires(), qPrintable(QStringLiteral("limite %1").arg(limite)));
        }
    }

    // No display is needed, nor looked at: the screen factors come from --ppp alone.
    void sansAffichage()
    {
        QTemporaryDir dossier;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("absente"));
        environnement.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
        environnement.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("absent"));
        QMap<int, double> positions;
        for (const int ppp : {96, 192}) {
            const QString sortie = dossier.filePath(QString::number(ppp));
            QStringList arguments{QStringLiteral(CHEMIN_EXEMPLE), sortie};
            if (ppp != 96)
                arguments << QStringLiteral("--ppp") << QString::number(ppp);
            const Execution e = executer(arguments, environnement);
            QCOMPARE(e.code, 0);
            QVERIFY2(e.erreurs.isEmpty(), qPrintable(e.erreurs));
            positions[ppp] = premierePosition(e.sortie.trimmed());
        }
        QVERIFY(positions[96] > 0);
        QCOMPARE(positions[192] * 2, positions[96]);
        QCOMPARE(arbre(dossier.filePath(QStringLiteral("192"))).keys(),
                 arbre(dossier.filePath(QStringLiteral("96"))).keys());
    }
};

QTEST_MAIN(TestConversion)
#include "test_conversion.moc"
