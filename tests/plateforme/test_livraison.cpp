// A run's files: named together once on disk, or taken back by name, leaving what others wrote and any
// earlier project exactly as they were.

#include "erreurs/Erreur.h"
#include "fichiers/Livraison.h"
#include "signaux/SignauxFin.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>

#include <unistd.h>

namespace {

QByteArray lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

void ecrire(const QString &chemin, const QByteArray &contenu)
{
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    QCOMPARE(fichier.write(contenu), contenu.size());
}

// Everything below a folder, without following links: folders as "path/", files with their bytes.
QMap<QString, QByteArray> arbre(const QString &racine)
{
    QMap<QString, QByteArray> contenu;
    QDirIterator it(racine, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString nom = QDir(racine).relativeFilePath(info.filePath());
        if (info.isSymLink())
            contenu.insert(nom, "-> " + QFile::encodeName(info.symLinkTarget()));
        else if (info.isDir())
            contenu.insert(nom + u'/', {});
        else
            contenu.insert(nom, lire(info.filePath()));
    }
    return contenu;
}

enum class Fin
{
    Interrompue,        // never delivered: the object goes
    LivraisonRatee,     // delivered with a file still being written
    RateeDansUnEnsemble // the same, next to another run that succeeds
};

} // namespace

class TestLivraison : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A run that does not end well takes back its files and the folders it made, restores the files it
    // replaced byte for byte, and leaves alone what another program wrote meanwhile, and its folder.
    void reprise_data()
    {
        QTest::addColumn<Fin>("fin");
        QTest::addColumn<bool>("existant"); // an earlier project is there
        QTest::addColumn<bool>("etranger"); // another program writes a file into the folder meanwhile
        for (const Fin fin : {Fin::Interrompue, Fin::LivraisonRatee, Fin::RateeDansUnEnsemble})
            for (const bool existant : {false, true})
                for (const bool etranger : {false, true})
                    QTest::addRow("fin %d, %s, %s", int(fin), existant ? "projet existant" : "dossier neuf",
                                  etranger ? "un autre écrit" : "seul")
                        << fin << existant << etranger;
    }
    void reprise()
    {
        QFETCH(Fin, fin);
        QFETCH(bool, existant);
        QFETCH(bool, etranger);
        QTemporaryDir racine;
        const QString dossier = racine.filePath(QStringLiteral("a/b"));
        if (existant) {
            QVERIFY(QDir().mkpath(dossier));
            ecrire(dossier + QStringLiteral("/Bouton0_normal.bmp"), "ancien bitmap");
            ecrire(dossier + QStringLiteral("/Menu.kel"), "ancien projet");
        }
        QTemporaryDir ailleurs;
        const QString autre = ailleurs.filePath(QStringLiteral("Autre.kel"));
        {
            Livraison livraison;
            livraison.creerDossier(dossier);
            livraison.ecrire(dossier + QStringLiteral("/Bouton0_normal.bmp"), "nouveau bitmap");
            livraison.ecrire(dossier + QStringLiteral("/Bouton1_normal.bmp"), "nouveau bitmap 1");
            livraison.ecrireProjet(dossier + QStringLiteral("/Menu.kel"), "nouveau projet");
            if (etranger)
                ecrire(dossier + QStringLiteral("/document.txt"), "à garder");
            if (fin != Fin::Interrompue) {
                std::optional<Livraison::Fichier> enCours =
                    livraison.ouvrir(dossier + QStringLiteral("/Bouton2_normal.bmp"), 10);
                if (fin == Fin::LivraisonRatee) {
                    QVERIFY_THROWS_EXCEPTION(Erreur, livraison.livrer());
                } else {
                    Livraison reussie;
                    reussie.ecrireProjet(autre, "autre projet");
                    const auto echecs = Livraison::livrer({&livraison, &reussie});
                    QVERIFY(echecs.at(0).has_value());
                    QVERIFY(!echecs.at(1).has_value());
                }
            }
        }
        // What was there before, and what another program wrote, and nothing else.
        QMap<QString, QByteArray> avantRun;
        if (existant) {
            avantRun.insert(QStringLiteral("a/"), {});
            avantRun.insert(QStringLiteral("a/b/"), {});
            avantRun.insert(QStringLiteral("a/b/Bouton0_normal.bmp"), "ancien bitmap");
            avantRun.insert(QStringLiteral("a/b/Menu.kel"), "ancien projet");
        }
        if (etranger) {
            avantRun.insert(QStringLiteral("a/"), {});
            avantRun.insert(QStringLiteral("a/b/"), {});
            avantRun.insert(QStringLiteral("a/b/document.txt"), "à garder");
        }
        QCOMPARE(arbre(racine.path()), avantRun);
        if (fin == Fin::RateeDansUnEnsemble)
            QCOMPARE(lire(autre), QByteArray("autre projet"));
    }

    // Delivered, every file has its name and its new bytes, a replaced file its permissions, and no
    // temporary name stays; what the folder held that the run did not write stays too.
    void livraison()
    {
        QTemporaryDir racine;
        const QString dossier = racine.filePath(QStringLiteral("sortie"));
        QVERIFY(QDir().mkpath(dossier));
        ecrire(dossier + QStringLiteral("/Bouton0_normal.bmp"), "ancien");
        QVERIFY(QFile::setPermissions(dossier + QStringLiteral("/Bouton0_normal.bmp"),
                                      QFile::ReadOwner | QFile::WriteOwner));
        ecrire(dossier + QStringLiteral("/Musique.mp3"), "musique d'avant");
        ecrire(racine.filePath(QStringLiteral("source")), "copie");
        Livraison livraison;
        livraison.ecrire(dossier + QStringLiteral("/Bouton0_normal.bmp"), "nouveau");
        livraison.copier(dossier + QStringLiteral("/ImageFond.jpg"),
                         racine.filePath(QStringLiteral("source")));
        {
            Livraison::Fichier fichier = livraison.ouvrir(dossier + QStringLiteral("/Bouton1_normal.bmp"), 6);
            QCOMPARE(::pwrite(fichier.fd(), "456", 3, 3), 3);
            QCOMPARE(::pwrite(fichier.fd(), "123", 3, 0), 3);
            fichier.terminer();
        }
        {
            // Dropped unfinished: gone at once.
            Livraison::Fichier abandonne =
                livraison.ouvrir(dossier + QStringLiteral("/Bouton2_normal.bmp"), 6);
        }
        livraison.ecrireProjet(dossier + QStringLiteral("/Menu.kel"), "projet");
        QCOMPARE(QDir(dossier).entryList({QStringLiteral("*.kel"), QStringLiteral("*.bmp")}, QDir::Files),
                 QStringList{QStringLiteral("Bouton0_normal.bmp")});
        livraison.livrer();
        const QMap<QString, QByteArray> attendu{{QStringLiteral("Bouton0_normal.bmp"), "nouveau"},
                                                {QStringLiteral("Bouton1_normal.bmp"), "123456"},
                                                {QStringLiteral("ImageFond.jpg"), "copie"},
                                                {QStringLiteral("Menu.kel"), "projet"},
                                                {QStringLiteral("Musique.mp3"), "musique d'avant"}};
        QCOMPARE(arbre(dossier), attendu);
        QCOMPARE(QFileInfo(dossier + QStringLiteral("/Bouton0_normal.bmp")).permissions() &
                     (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
    }

    // A run whose failures leave what was written keeps its complete new files, never its project, and
    // still gives back every file it replaced.
    void echecQuiGardeLesNouveaux()
    {
        QTemporaryDir dossier;
        ecrire(dossier.filePath(QStringLiteral("Bouton0_normal.bmp")), "ancien");
        {
            Livraison livraison(Livraison::SiEchec::GarderNouveaux);
            livraison.ecrire(dossier.filePath(QStringLiteral("Bouton0_normal.bmp")), "nouveau 0");
            livraison.ecrire(dossier.filePath(QStringLiteral("Bouton1_normal.bmp")), "nouveau 1");
            livraison.ecrireProjet(dossier.filePath(QStringLiteral("Menu.kel")), "projet");
        }
        const QMap<QString, QByteArray> attendu{{QStringLiteral("Bouton0_normal.bmp"), "ancien"},
                                                {QStringLiteral("Bouton1_normal.bmp"), "nouveau 1"}};
        QCOMPARE(arbre(dossier.path()), attendu);
    }

    // Every target is looked at before the first write, and the failure names the one that fails.
    void verification_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("nomme");
        QTest::newRow("tout va") << "" << 0 << "";
        QTest::newRow("un lien où va un bitmap")
            << "lien" << int(Echec::PermissionRefusee) << "Bouton7_normal.bmp";
        QTest::newRow("un bitmap protégé")
            << "protege" << int(Echec::PermissionRefusee) << "Bouton7_normal.bmp";
        QTest::newRow("un dossier où va un bitmap")
            << "dossier" << int(Echec::PermissionRefusee) << "Bouton7_normal.bmp";
        QTest::newRow("plus de place que le disque") << "place" << int(Echec::DisquePlein) << "sortie";
    }
    void verification()
    {
        QFETCH(QString, cas);
        QFETCH(int, numero);
        QFETCH(QString, nomme);
        QTemporaryDir racine;
        const QString dossier = racine.filePath(QStringLiteral("sortie"));
        QVERIFY(QDir().mkpath(dossier));
        const QString bitmap = dossier + QStringLiteral("/Bouton7_normal.bmp");
        ecrire(racine.filePath(QStringLiteral("ailleurs.bmp")), "à ne pas toucher");
        if (cas == QStringLiteral("lien"))
            QVERIFY(QFile::link(racine.filePath(QStringLiteral("ailleurs.bmp")), bitmap));
        else if (cas == QStringLiteral("protege")) {
            ecrire(bitmap, "protégé");
            QVERIFY(QFile::setPermissions(bitmap, QFile::ReadOwner));
        } else if (cas == QStringLiteral("dossier"))
            QVERIFY(QDir().mkdir(bitmap));
        const qint64 octets = cas == QStringLiteral("place") ? qint64(1) << 60 : 1000;
        const std::vector<Livraison::Cible> cibles{{dossier + QStringLiteral("/Bouton0_normal.bmp"), 1000},
                                                   {bitmap, octets},
                                                   {dossier + QStringLiteral("/Menu.kel"), 100}};
        const auto avant = arbre(racine.path());
        try {
            Livraison().verifier(cibles);
            QCOMPARE(0, numero);
        } catch (const Erreur &erreur) {
            QCOMPARE(erreur.numero(), numero);
            QVERIFY2(erreur.enLigne().contains(nomme), qPrintable(erreur.enLigne()));
        }
        QCOMPARE(arbre(racine.path()), avant);
    }

    // An output folder the run makes waits under a temporary name with everything in it: nothing of it
    // shows before the delivery, all of it after, and no name of its own stays. Another program that
    // makes the folder meanwhile keeps it and what it put there; the files go into it. A run that fails
    // leaves nothing. The same when the files complete halfway are waited for ahead, on a thread of their
    // own, while the rest is written.
    void dossierNeuf_data()
    {
        QTest::addColumn<bool>("livree");
        QTest::addColumn<bool>("devance"); // another program makes the folder and writes in it meanwhile
        QTest::addColumn<Livraison::Attente>("attente");
        for (const auto &[attente, nom] : {std::pair{Livraison::Attente::ALaLivraison, ""},
                                           std::pair{Livraison::Attente::Avancee, ", attente avancée"}}) {
            QTest::addRow("livrée%s", nom) << true << false << attente;
            QTest::addRow("livrée, dossier fait entre-temps par un autre%s", nom) << true << true << attente;
            QTest::addRow("interrompue%s", nom) << false << false << attente;
            QTest::addRow("interrompue, dossier fait entre-temps par un autre%s", nom)
                << false << true << attente;
        }
    }
    void dossierNeuf()
    {
        QFETCH(bool, livree);
        QFETCH(bool, devance);
        QFETCH(Livraison::Attente, attente);
        QTemporaryDir racine;
        const QString dossier = racine.filePath(QStringLiteral("sortie"));
        {
            Livraison livraison(Livraison::SiEchec::ToutReprendre, Livraison::DossierNeuf::Provisoire,
                                attente);
            livraison.creerDossier(dossier);
            livraison.verifier({{dossier + QStringLiteral("/Bouton0_normal.bmp"), 7}});
            livraison.ecrire(dossier + QStringLiteral("/Bouton0_normal.bmp"), "bitmap");
            {
                Livraison::Fichier fichier =
                    livraison.ouvrir(dossier + QStringLiteral("/Bouton1_normal.bmp"), 3);
                QCOMPARE(::pwrite(fichier.fd(), "123", 3, 0), 3);
                fichier.terminer();
            }
            livraison.avancerDurabilite();
            livraison.ecrireProjet(dossier + QStringLiteral("/Menu.kel"), "projet");
            QVERIFY(!QFileInfo::exists(dossier));
            if (devance) {
                QVERIFY(QDir().mkdir(dossier));
                ecrire(dossier + QStringLiteral("/document.txt"), "à garder");
            }
            if (livree)
                livraison.livrer();
        }
        QMap<QString, QByteArray> attendu;
        if (livree || devance)
            attendu.insert(QStringLiteral("sortie/"), {});
        if (devance)
            attendu.insert(QStringLiteral("sortie/document.txt"), "à garder");
        if (livree) {
            attendu.insert(QStringLiteral("sortie/Bouton0_normal.bmp"), "bitmap");
            attendu.insert(QStringLiteral("sortie/Bouton1_normal.bmp"), "123");
            attendu.insert(QStringLiteral("sortie/Menu.kel"), "projet");
        }
        QCOMPARE(arbre(racine.path()), attendu);
    }

    // A run's own output folder, there already or new, is held until the run is delivered or taken back:
    // a second run into it is refused with n°3002, naming it, once its wait is cut short (here by a
    // signal, which ends any wait at once); after the first, it is taken.
    void dossierTenu_data()
    {
        QTest::addColumn<bool>("existant");
        QTest::newRow("dossier déjà là") << true;
        QTest::newRow("dossier neuf") << false;
    }
    void dossierTenu()
    {
        QFETCH(bool, existant);
        QTemporaryDir racine;
        const QString dossier = racine.filePath(QStringLiteral("sortie"));
        if (existant)
            QVERIFY(QDir().mkdir(dossier));
        QVERIFY(SignauxFin::installer());
        {
            Livraison premiere(Livraison::SiEchec::ToutReprendre, Livraison::DossierNeuf::Provisoire);
            premiere.creerDossier(dossier);
            premiere.ecrireProjet(dossier + QStringLiteral("/Premier.kel"), "premier");
            ::raise(SIGTERM);
            try {
                Livraison seconde(Livraison::SiEchec::ToutReprendre, Livraison::DossierNeuf::Provisoire);
                seconde.creerDossier(dossier);
                QFAIL("the folder is held");
            } catch (const Erreur &erreur) {
                QCOMPARE(erreur.numero(), int(Echec::DossierOccupe));
                QVERIFY2(erreur.description().contains(citer(dossier)), qPrintable(erreur.description()));
            }
            SignauxFin::oublier();
            premiere.livrer();
        }
        Livraison seconde(Livraison::SiEchec::ToutReprendre, Livraison::DossierNeuf::Provisoire);
        seconde.creerDossier(dossier);
        seconde.ecrireProjet(dossier + QStringLiteral("/Premier.kel"), "second");
        seconde.livrer();
        SignauxFin::desinstaller();
        QCOMPARE(arbre(racine.path()),
                 (QMap<QString, QByteArray>{{QStringLiteral("sortie/"), {}},
                                            {QStringLiteral("sortie/Premier.kel"), "second"}}));
    }
};

QTEST_GUILESS_MAIN(TestLivraison)
#include "test_livraison.moc"
