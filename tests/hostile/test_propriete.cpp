// What a run leaves when it is killed at any instant, and two runs into one folder at once: the folder
// holds one whole project, never a mix; once the next run has passed, nothing else; and what the user
// named like our own folders is never touched.

#include "Essai.h"
#include "Menu.h"
#include "RefusSysteme.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <vector>

#include "erreurs/Catalogue.h"

#include <QProcess>

#include <fcntl.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Rounds of each kind of kill; a longer soak through the environment.
int tours(int parDefaut)
{
    const int demande = qEnvironmentVariableIntValue("PASSEREL_ESSAI_TOURS");
    return demande > 0 ? demande : parDefaut;
}

// qmb2kel started with its standard output thrown away and its standard error into `erreurs` (or thrown
// away too), files without a name refused when `sansAnonymes`.
pid_t lancer(const QStringList &arguments, bool sansAnonymes, int erreurs = -1)
{
    std::vector<QByteArray> octets{QByteArrayLiteral(CHEMIN_QMB2KEL)};
    for (const QString &argument : arguments)
        octets.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : octets)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int rien = ::open("/dev/null", O_WRONLY);
        ::dup2(rien, STDOUT_FILENO);
        ::dup2(erreurs >= 0 ? erreurs : rien, STDERR_FILENO);
        if (sansAnonymes && !refuserLesFichiersAnonymes())
            ::_exit(125);
        ::execv(argv.front(), argv.data());
        ::_exit(126);
    }
    return pid;
}

int attendre(pid_t pid)
{
    int statut = 0;
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    return statut;
}

// A whole run; what it said on standard error shown when it fails.
bool reussit(const QStringList &arguments, bool sansAnonymes = false)
{
    FILE *erreurs = std::tmpfile();
    const int statut = attendre(lancer(arguments, sansAnonymes, ::fileno(erreurs)));
    const bool bien = WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    if (!bien) {
        std::rewind(erreurs);
        char ligne[4096];
        while (std::fgets(ligne, sizeof ligne, erreurs))
            qWarning("qmb2kel : %s", ligne);
    }
    std::fclose(erreurs);
    return bien;
}

void pause(qint64 microsecondes)
{
    const timespec duree{time_t(microsecondes / 1000000), long(microsecondes % 1000000) * 1000};
    ::clock_nanosleep(CLOCK_MONOTONIC, 0, &duree, nullptr);
}

QByteArray archive(const QString &titre, QSize taille, int boutons = 4)
{
    DescriptionMenu description;
    description.titre = titre;
    description.taille = taille;
    description.boutons = boutons;
    return fabriquerArchive(fabriquerMenu(description).entrees);
}

// Whether no component of the path is hidden.
bool sansCache(const QString &cle)
{
    const QStringList morceaux = cle.split(u'/', Qt::SkipEmptyParts);
    return std::none_of(morceaux.begin(), morceaux.end(),
                        [](const QString &m) { return m.startsWith(u'.'); });
}

Arbre visibles(const Arbre &tout)
{
    Arbre vus;
    for (auto it = tout.begin(); it != tout.end(); ++it)
        if (sansCache(it.key()))
            vus.insert(it.key(), it.value());
    return vus;
}

QStringList caches(const Arbre &tout)
{
    QStringList noms;
    for (const QString &cle : tout.keys())
        if (!sansCache(cle))
            noms << cle;
    return noms;
}

// What a killed run may leave before the next one, all hidden and of our forms: a workspace's or
// provisional folder's mark, a provisional folder, a folder on its way in or out, a file waiting under a
// name of ours.
bool desNotres(const QString &cheminCache)
{
    for (const QString &morceau : cheminCache.split(u'/', Qt::SkipEmptyParts))
        if (morceau.startsWith(u'.') && !morceau.startsWith(QStringLiteral(".passerel.")) &&
            !morceau.startsWith(QStringLiteral(".passerel-dossier.")) &&
            !morceau.startsWith(QStringLiteral(".passerel-transit.")) &&
            morceau != QStringLiteral(".passerel-marque"))
            return false;
    return true;
}

QStringList espaces()
{
    return QDir::temp().entryList({QStringLiteral("qmb2kel-*")}, QDir::Dirs | QDir::Hidden);
}

// Arbre of `base` with every key prefixed by `sous`.
Arbre sous(const QString &prefixe, const Arbre &base)
{
    Arbre resultat{{prefixe + u'/', {}}};
    for (auto it = base.begin(); it != base.end(); ++it)
        resultat.insert(prefixe + u'/' + it.key(), it.value());
    return resultat;
}

enum class Genre
{
    DossierNeuf,
    SurUnAncien,
    Lot,
};

} // namespace

class TestPropriete : public QObject
{
    Q_OBJECT

    QTemporaryDir m_bac;
    QString m_ancien, m_nouveau, m_second;
    bool m_montages = false; // mounts of the test's own, which no other process sees
    Arbre m_refAncien, m_refNouveau, m_refSecond;

private Q_SLOTS:
    void initTestCase()
    {
        m_montages = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                     ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        // The same menu twice, with other pictures: the same names, other bytes.
        m_ancien = m_bac.filePath(QStringLiteral("ancien.qmb"));
        m_nouveau = m_bac.filePath(QStringLiteral("Accueil.qmb"));
        m_second = m_bac.filePath(QStringLiteral("Second.qmb"));
        ecrireFichier(m_ancien, archive(QStringLiteral("Accueil"), {640, 480}));
        ecrireFichier(m_nouveau, archive(QStringLiteral("Accueil"), {960, 720}));
        ecrireFichier(m_second, archive(QStringLiteral("Second"), {800, 600}, 3));
        for (const auto &[qmb, ref] : {std::pair{m_ancien, &m_refAncien}, std::pair{m_nouveau, &m_refNouveau},
                                       std::pair{m_second, &m_refSecond}}) {
            const QString dossier = m_bac.filePath(QStringLiteral("ref-") + QFileInfo(qmb).baseName());
            QVERIFY(reussit({qmb, dossier}));
            *ref = arbre(dossier);
        }
        QCOMPARE(QStringList(m_refAncien.keys()), QStringList(m_refNouveau.keys()));
    }

    void init() { QVERIFY(espaces().isEmpty()); }

    // SIGKILL at instants spread over a whole run, a bit past its end: after each, the folder holds the
    // earlier project or the new one, each file whole, the new project whole as soon as it shows; only
    // hidden names of ours stay beside; once the next run has passed, exactly the new project and no
    // workspace. Files without a name, or refused as on vfat.
    void tuee_data()
    {
        QTest::addColumn<Genre>("genre");
        QTest::addColumn<bool>("sansAnonymes");
        for (const bool sansAnonymes : {false, true}) {
            const char *fs = sansAnonymes ? "sans O_TMPFILE" : "O_TMPFILE";
            QTest::addRow("dossier neuf, %s", fs) << Genre::DossierNeuf << sansAnonymes;
            QTest::addRow("sur un projet antérieur, %s", fs) << Genre::SurUnAncien << sansAnonymes;
            QTest::addRow("lot -o, %s", fs) << Genre::Lot << sansAnonymes;
        }
    }
    void tuee()
    {
        QFETCH(Genre, genre);
        QFETCH(bool, sansAnonymes);
        QTemporaryDir essai;
        const QString parent = essai.filePath(QStringLiteral("p"));
        const QString sortie = parent + QStringLiteral("/Accueil");
        QVERIFY(QDir().mkdir(parent));
        const QStringList arguments = genre == Genre::Lot
                                          ? QStringList{QStringLiteral("-o"), parent, m_nouveau, m_second}
                                          : QStringList{m_nouveau, sortie};
        const auto preparer = [&] {
            QDir(sortie).removeRecursively();
            QDir(parent + QStringLiteral("/Second")).removeRecursively();
            if (genre == Genre::SurUnAncien) {
                QVERIFY(QDir().mkdir(sortie));
                for (auto it = m_refAncien.begin(); it != m_refAncien.end(); ++it)
                    ecrireFichier(sortie + u'/' + it.key(), it.value());
            }
        };
        Arbre attendu = sous(QStringLiteral("Accueil"), m_refNouveau);
        if (genre == Genre::Lot)
            attendu.insert(sous(QStringLiteral("Second"), m_refSecond));

        // How long a whole run takes here, now.
        std::vector<qint64> durees;
        for (int i = 0; i < 3; ++i) {
            preparer();
            QElapsedTimer chrono;
            chrono.start();
            QVERIFY(reussit(arguments, sansAnonymes));
            durees.push_back(chrono.nsecsElapsed() / 1000);
        }
        std::sort(durees.begin(), durees.end());
        const qint64 duree = durees[1];

        const int n = tours(sansAnonymes ? 10 : 25);
        int melanges = 0, restes = 0, livres = 0;
        for (int k = 0; k < n; ++k) {
            preparer();
            const pid_t pid = lancer(arguments, sansAnonymes);
            pause(duree * 11 * (2 * k + 1) / (20 * n));
            ::kill(pid, SIGKILL);
            attendre(pid);

            const Arbre apres = arbre(parent);
            const Arbre vus = visibles(apres);
            for (const QString &nom : caches(apres))
                QVERIFY2(desNotres(nom), qPrintable(nom));
            restes += caches(apres).isEmpty() ? 0 : 1;
            // Each menu's folder: nothing, or its project whole; over an earlier one, each file the
            // earlier or the new one, the new project whole once its project file is.
            for (const auto &[dossier, ancien, nouveau] :
                 {std::tuple{QStringLiteral("Accueil"), genre == Genre::SurUnAncien ? &m_refAncien : nullptr,
                             &m_refNouveau},
                  std::tuple{QStringLiteral("Second"), static_cast<Arbre *>(nullptr), &m_refSecond}}) {
                if (dossier == QStringLiteral("Second") && genre != Genre::Lot)
                    continue;
                Arbre ici;
                for (auto it = vus.begin(); it != vus.end(); ++it)
                    if (it.key().startsWith(dossier + u'/') && it.key() != dossier + u'/')
                        ici.insert(it.key().mid(dossier.size() + 1), it.value());
                if (!ancien) {
                    QVERIFY2(ici.isEmpty() || ici == *nouveau, qPrintable(QStringLiteral("tour %1").arg(k)));
                    livres += ici.isEmpty() ? 0 : 1;
                    continue;
                }
                bool toutNouveau = true, toutAncien = true;
                for (auto it = ici.begin(); it != ici.end(); ++it) {
                    QVERIFY2(it.value() == ancien->value(it.key()) || it.value() == nouveau->value(it.key()),
                             qPrintable(it.key()));
                    toutNouveau = toutNouveau && it.value() == nouveau->value(it.key());
                    toutAncien = toutAncien && it.value() == ancien->value(it.key());
                }
                QCOMPARE(QStringList(ici.keys()), QStringList(ancien->keys()));
                if (ici.value(QStringLiteral("Accueil.kel")) == nouveau->value(QStringLiteral("Accueil.kel")))
                    QVERIFY2(toutNouveau, "the new project shows only whole");
                melanges += toutNouveau || toutAncien ? 0 : 1;
                livres += toutNouveau ? 1 : 0;
            }

            // The next run: exactly the new project, nothing else, no workspace.
            QVERIFY(reussit(arguments, sansAnonymes));
            QCOMPARE(arbre(parent), attendu);
            QVERIFY(espaces().isEmpty());
        }
        qInfo("%d tours tués (une exécution entière : %lld µs) : %d livrés, %d laissant des noms cachés des "
              "nôtres avant l'exécution suivante, %d mêlant l'ancien et le nouveau projet",
              n, duree, livres, restes, melanges);
    }

    // Two processes convert two different menus into one folder at once, many times: one project each
    // time, whole, never a mix; the other run waits, then is refused, and leaves nothing.
    void deuxALaFois_data()
    {
        QTest::addColumn<bool>("existant");
        QTest::newRow("dossier neuf") << false;
        QTest::newRow("dossier déjà là") << true;
    }
    void deuxALaFois()
    {
        QFETCH(bool, existant);
        QTemporaryDir essai;
        const QString sortie = essai.filePath(QStringLiteral("commun"));
        const int n = tours(15);
        int premiers = 0;
        for (int k = 0; k < n; ++k) {
            QDir(sortie).removeRecursively();
            if (existant)
                QVERIFY(QDir().mkdir(sortie));
            const pid_t a = lancer({m_nouveau, sortie}, false);
            const pid_t b = lancer({m_second, sortie}, false);
            const int statutA = attendre(a), statutB = attendre(b);
            QVERIFY(WIFEXITED(statutA) && WIFEXITED(statutB));
            QCOMPARE(WEXITSTATUS(statutA) + WEXITSTATUS(statutB), 1);
            const Arbre fait = arbre(sortie);
            QVERIFY2(fait == m_refNouveau || fait == m_refSecond,
                     qPrintable(QStringList(fait.keys()).join(u' ')));
            premiers += fait == m_refNouveau ? 1 : 0;
            QCOMPARE(QDir(essai.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("commun")});
            QVERIFY(espaces().isEmpty());
        }
        qInfo("%d tours : %d fois le premier menu, %d fois le second", n, premiers, n - premiers);
    }

    // Folders of the user's that bear our names, private and full, survive every kind of run: one that
    // succeeds, one that fails, one killed and the one after it.
    void dossiersDeLUtilisateur()
    {
        const QStringList noms{QStringLiteral("qmb2kel-Thesis"), QStringLiteral("2024"), QStringLiteral("0")};
        for (const QString &nom : noms) {
            QVERIFY(QDir::temp().mkdir(nom));
            ecrireFichier(QDir::temp().filePath(nom + QStringLiteral("/these.odt")), "x");
            QVERIFY(QFile::setPermissions(QDir::temp().filePath(nom),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        QTemporaryDir essai;
        QVERIFY(reussit({m_nouveau, essai.filePath(QStringLiteral("a"))}));
        QVERIFY(
            !reussit({essai.filePath(QStringLiteral("absent.qmb")), essai.filePath(QStringLiteral("b"))}));
        const pid_t tue = lancer({m_nouveau, essai.filePath(QStringLiteral("c"))}, false);
        ::kill(tue, SIGKILL);
        attendre(tue);
        QVERIFY(reussit({m_nouveau, essai.filePath(QStringLiteral("c"))}));
        for (const QString &nom : noms) {
            QCOMPARE(QDir::temp().entryList({nom}, QDir::Dirs), QStringList{nom});
            QCOMPARE(lireFichier(QDir::temp().filePath(nom + QStringLiteral("/these.odt"))), QByteArray("x"));
            QVERIFY(QDir(QDir::temp().filePath(nom)).removeRecursively());
        }
    }

    // What the system refuses a run, for real, becomes the catalogue's number with the French cause,
    // naming what was refused: the output folder, or the workspace.
    void refus_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("cause");
        QTest::newRow("dossier sous /sys") << "sys" << int(Echec::PermissionRefusee) << "permission refusée";
        QTest::newRow("disque en lecture seule")
            << "lecture seule" << int(Echec::PermissionRefusee) << "le disque est en lecture seule";
        QTest::newRow("disque plein") << "plein" << int(Echec::DisquePlein) << "le disque est plein";
        QTest::newRow("nom trop long")
            << "long" << int(Echec::NomFichierIncorrect) << "le nom ou le chemin est trop long";
        QTest::newRow("un fichier pour dossier")
            << "fichier" << int(Echec::CheminIntrouvable) << "ce n'est pas un dossier";
        QTest::newRow("espace de travail en lecture seule")
            << "travail" << int(Echec::PermissionRefusee) << "le disque est en lecture seule";
    }
    void refus()
    {
        QFETCH(QString, cas);
        QFETCH(int, numero);
        QFETCH(QString, cause);
        if (::geteuid() != 0 || (cas != QLatin1String("sys") && !m_montages))
            QSKIP("needs root, in a mount namespace of its own");
        struct statfs systeme = {};
        if (cas == QLatin1String("sys") && (::statfs("/sys", &systeme) != 0 || systeme.f_type != SYSFS_MAGIC))
            QSKIP("no sysfs on /sys here");
        QTemporaryDir essai;
        const QString point = essai.filePath(QStringLiteral("disque"));
        QVERIFY(QDir().mkdir(point));
        const auto monter = [&](const char *options) {
            QCOMPARE(::mount("essai", QFile::encodeName(point).constData(), "tmpfs", 0, options), 0);
        };
        QString sortie = point + QStringLiteral("/projet/menu");
        QString nomme = point + QStringLiteral("/projet");
        QByteArray tmpdir;
        if (cas == QLatin1String("sys")) {
            sortie = QStringLiteral("/sys/passerel-essai/menu");
            nomme = QStringLiteral("/sys/passerel-essai");
        } else if (cas == QLatin1String("lecture seule")) {
            monter("ro");
        } else if (cas == QLatin1String("plein")) {
            monter("nr_inodes=1");
        } else if (cas == QLatin1String("long")) {
            sortie = nomme = essai.filePath(QString(300, u'n'));
        } else if (cas == QLatin1String("fichier")) {
            ecrireFichier(point + QStringLiteral("/projet"), "x");
            nomme = sortie;
        } else {
            monter("ro,mode=0700");
            tmpdir = QFile::encodeName(point);
            sortie = essai.filePath(QStringLiteral("sortie"));
        }
        QProcess qmb2kel;
        if (!tmpdir.isEmpty()) {
            QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
            environnement.insert(QStringLiteral("TMPDIR"), QFile::decodeName(tmpdir));
            qmb2kel.setProcessEnvironment(environnement);
        }
        qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL), {m_nouveau, sortie});
        QVERIFY(qmb2kel.waitForFinished(60000));
        const QString erreurs = QString::fromLocal8Bit(qmb2kel.readAllStandardError()).trimmed();
        if (cas != QLatin1String("sys") && cas != QLatin1String("long") && cas != QLatin1String("fichier"))
            ::umount(QFile::encodeName(point).constData());
        QCOMPARE(qmb2kel.exitCode(), 1);
        QVERIFY2(erreurs.startsWith(QStringLiteral("Erreur n°%1 : ").arg(numero)), qPrintable(erreurs));
        QVERIFY2(erreurs.endsWith(QStringLiteral(" : %1.").arg(cause)), qPrintable(erreurs));
        if (cas != QLatin1String("travail"))
            QVERIFY2(erreurs.contains(QStringLiteral("« %1 »").arg(nomme)), qPrintable(erreurs));
        else
            QVERIFY2(erreurs.contains(QStringLiteral("dossier de travail")), qPrintable(erreurs));
    }
};

QTEST_MAIN(TestPropriete)
#include "test_propriete.moc"
