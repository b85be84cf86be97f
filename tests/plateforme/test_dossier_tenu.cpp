// Work folders held by their run: one left by a killed run is taken back, nothing else ever is.

#include "fichiers/DossierTenu.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

bool desNotres(QByteArrayView nom)
{
    return nom.startsWith("essai-");
}

bool existe(const QString &chemin)
{
    struct stat etat = {};
    return ::lstat(QFile::encodeName(chemin).constData(), &etat) == 0;
}

} // namespace

class TestDossierTenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A run killed while it held its folder, content and all: the next one removes it.
    void abandonneRetire()
    {
        QTemporaryDir racine;
        const QString chemin = racine.filePath(QStringLiteral("essai-1"));
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            DossierTenu dossier;
            const bool fait =
                dossier.creer(chemin) && QDir().mkpath(chemin + QStringLiteral("/a/b")) &&
                ::chmod(QFile::encodeName(chemin + QStringLiteral("/a")).constData(), 0500) == 0;
            ::_exit(fait ? 0 : 1);
        }
        int statut = 0;
        QCOMPARE(::waitpid(enfant, &statut, 0), enfant);
        QVERIFY(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
        QVERIFY(existe(chemin + QStringLiteral("/a/b")));

        QCOMPARE(retirerAbandonnes(racine.path(), desNotres), 1);
        QVERIFY(!existe(chemin));
    }

    // A run killed while its folder was on its way in or out leaves it under a hidden name of ours,
    // marked or still empty: the next one removes it, and nothing beside.
    void enTransit()
    {
        QTemporaryDir racine;
        const QString vide = racine.filePath(QStringLiteral(".passerel-transit.vide"));
        const QString plein = racine.filePath(QStringLiteral(".passerel-transit.plein"));
        const QString autre = racine.filePath(QStringLiteral(".passerel-transit.autre"));
        QVERIFY(QDir().mkdir(vide));
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            DossierTenu dossier;
            const bool fait = dossier.creer(racine.filePath(QStringLiteral("essai-10"))) &&
                              QDir().mkdir(racine.filePath(QStringLiteral("essai-10/contenu"))) &&
                              QDir().rename(racine.filePath(QStringLiteral("essai-10")), plein);
            ::_exit(fait ? 0 : 1);
        }
        int statut = 0;
        QCOMPARE(::waitpid(enfant, &statut, 0), enfant);
        QVERIFY(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
        // Not empty and not marked: not plainly ours.
        QVERIFY(QDir().mkpath(autre + QStringLiteral("/temoin")));
        QCOMPARE(retirerAbandonnes(racine.path(), desNotres), 2);
        QCOMPARE(QDir(racine.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral(".passerel-transit.autre")});
    }

    // Held by a live run, even one of the same process: left, until that run removes it itself.
    void tenuGarde()
    {
        QTemporaryDir racine;
        const QString chemin = racine.filePath(QStringLiteral("essai-2"));
        DossierTenu dossier;
        QVERIFY(dossier.creer(chemin));
        QVERIFY(QDir().mkdir(chemin + QStringLiteral("/contenu")));
        QCOMPARE(retirerAbandonnes(racine.path(), desNotres), 0);
        QVERIFY(existe(chemin + QStringLiteral("/contenu")));
        dossier.retirer();
        QVERIFY(!existe(chemin));
    }

    // A run that failed for want of descriptors still removes its folder: every descriptor is taken
    // while it does.
    void retireSansDescripteurs()
    {
        QTemporaryDir racine;
        const QString chemin = racine.filePath(QStringLiteral("essai-8"));
        DossierTenu dossier;
        QVERIFY(dossier.creer(chemin));
        for (const char *nom : {"Btn.ini", "Main.jpg", "Music.mp3"}) {
            QFile fichier(chemin + u'/' + QLatin1String(nom));
            QVERIFY(fichier.open(QIODevice::WriteOnly));
        }
        // Under a low bound, so that taking them all stays cheap.
        rlimit borne{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &borne), 0);
        const rlimit avant = borne;
        borne.rlim_cur = std::min<rlim_t>(borne.rlim_cur, 256);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &borne), 0);
        std::vector<int> pris;
        for (int fd; (fd = ::dup(STDERR_FILENO)) >= 0;)
            pris.push_back(fd);
        const int cause = errno;
        dossier.retirer();
        for (const int fd : pris)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &avant);
        QCOMPARE(cause, EMFILE);
        QVERIFY(!existe(chemin));
    }

    // A folder of ours left by a run is taken over by the next that asks for it, emptied; a live run's
    // is waited for, then refused; one without our mark is not ours.
    void reprise()
    {
        QTemporaryDir racine;
        const QString chemin = racine.filePath(QStringLiteral("essai-9"));
        {
            DossierTenu vivant;
            QVERIFY(vivant.creer(chemin, 0755));
            DossierTenu second;
            QCOMPARE(second.reprendre(chemin, std::chrono::milliseconds(20)), DossierTenu::Reprise::Occupe);
            QVERIFY(existe(chemin));
        }
        // Left by a run killed while it held it.
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            DossierTenu dossier;
            ::_exit(dossier.creer(chemin, 0755) && QDir().mkpath(chemin + QStringLiteral("/a/b")) ? 0 : 1);
        }
        int statut = 0;
        QCOMPARE(::waitpid(enfant, &statut, 0), enfant);
        QVERIFY(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
        {
            DossierTenu suivant;
            QCOMPARE(suivant.reprendre(chemin, std::chrono::milliseconds(20)), DossierTenu::Reprise::Reprise);
            QCOMPARE(QDir(chemin).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QString::fromLatin1(NomMarque)});
            suivant.lacher();
        }
        // Let go: kept, without the mark, and so no longer ours.
        QVERIFY(QDir(chemin).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        DossierTenu troisieme;
        QCOMPARE(troisieme.reprendre(chemin, std::chrono::milliseconds(20)), DossierTenu::Reprise::Etranger);
        QVERIFY(existe(chemin));
        QCOMPARE(
            troisieme.reprendre(racine.filePath(QStringLiteral("absent")), std::chrono::milliseconds(20)),
            DossierTenu::Reprise::Disparu);
    }

    // A name taken is refused and left as it was.
    void nomPris()
    {
        QTemporaryDir racine;
        const QString chemin = racine.filePath(QStringLiteral("essai-3"));
        QVERIFY(QDir().mkdir(chemin));
        DossierTenu dossier;
        errno = 0;
        QVERIFY(!dossier.creer(chemin));
        QCOMPARE(errno, EEXIST);
        dossier.retirer();
        QVERIFY(existe(chemin));
    }

    // What is not plainly a folder of ours that nobody holds stays, whatever it holds: a folder of the
    // user's of our name and mode but without our mark above all.
    void autresGardes_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("genre"); // "dossier", "fichier", "lien"
        QTest::addColumn<int>("mode");
        QTest::newRow("nom d'un autre") << QStringLiteral("autre") << QStringLiteral("dossier") << 0700;
        QTest::newRow("dossier privé de l'utilisateur, à notre nom")
            << QStringLiteral("essai-2024") << QStringLiteral("dossier") << 0700;
        QTest::newRow("dossier ouvert aux autres")
            << QStringLiteral("essai-4") << QStringLiteral("dossier") << 0755;
        QTest::newRow("dossier en création")
            << QStringLiteral("essai-5") << QStringLiteral("dossier") << 0500;
        QTest::newRow("fichier") << QStringLiteral("essai-6") << QStringLiteral("fichier") << 0700;
        QTest::newRow("lien vers un dossier privé")
            << QStringLiteral("essai-7") << QStringLiteral("lien") << 0700;
    }
    void autresGardes()
    {
        QFETCH(QString, nom);
        QFETCH(QString, genre);
        QFETCH(int, mode);
        QTemporaryDir racine, ailleurs;
        const QString chemin = racine.filePath(nom);
        const QString cible = ailleurs.filePath(QStringLiteral("prive"));
        QVERIFY(QDir().mkpath(cible + QStringLiteral("/temoin")));
        QVERIFY(::chmod(QFile::encodeName(cible).constData(), 0700) == 0);
        if (genre == QLatin1String("dossier")) {
            QVERIFY(QDir().mkpath(chemin + QStringLiteral("/temoin")));
            QVERIFY(::chmod(QFile::encodeName(chemin).constData(), mode_t(mode)) == 0);
        } else if (genre == QLatin1String("fichier")) {
            QFile fichier(chemin);
            QVERIFY(fichier.open(QIODevice::WriteOnly));
            QVERIFY(fichier.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        } else {
            QVERIFY(QFile::link(cible, chemin));
        }

        QCOMPARE(retirerAbandonnes(racine.path(), desNotres), 0);
        QVERIFY(existe(chemin));
        QVERIFY(existe(cible + QStringLiteral("/temoin")));
        if (genre == QLatin1String("dossier")) {
            ::chmod(QFile::encodeName(chemin).constData(), 0700);
            QVERIFY(existe(chemin + QStringLiteral("/temoin")));
        }
    }
};

QTEST_GUILESS_MAIN(TestDossierTenu)
#include "test_dossier_tenu.moc"
