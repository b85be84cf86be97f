// The helpers' walls, tried from inside the running helpers: each helper's own body, started as its caller
// starts it and walled in as for its work, then asked to do what its walls must refuse.

#include "Essai.h"
#include "ProtocoleDecodage.h"
#include "ProtocoleDesarchivage.h"
#include "confinement/Sanitiseur.h"
#include "protocole/Trame.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <linux/landlock.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// With a null attribute, a zero size and the version flag, the call creates no ruleset and returns
// the highest Landlock version the kernel supports. Without Landlock it returns -1, which is below
// even the 0 some rows ask for, so those rows are skipped too.
int abiLandlock()
{
    return int(::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION));
}

// How a try ended: done, refused with an error, refused with ENOSYS, or the process ended by its filter.
enum Issue
{
    Fait = 0,
    Refuse = 10,
    SansAppel = 20,
    Tue = 1000 + SIGSYS,
};

// A line of /proc/PID/status, as "Nom:\tvaleur".
QByteArray ligneEtat(pid_t pid, const QByteArray &nom)
{
    // The colon keeps "Seccomp" from matching a longer field such as "Seccomp_filters".
    // simplified() turns the tab into one space, so "Seccomp:\t2" comes back as "Seccomp: 2".
    for (const QByteArray &ligne : lireFichier(QStringLiteral("/proc/%1/status").arg(pid)).split('\n'))
        if (ligne.startsWith(nom + ':'))
            return ligne.simplified();
    return {};
}

// One helper's body, started as ProcessusAuxiliaire starts it, given what its caller gives it.
class Essai
{
public:
    Essai(const QString &role, const QString &action, const QString &chemin, const QString &archive,
          const QString &espace)
    {
        int paire[2];
        QVERIFY(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, paire) == 0);
        m_canal = paire[0];
        const QByteArray programme = ESSAI_MURS;
        const QByteArray r = role.toUtf8(), a = action.toUtf8(), c = QFile::encodeName(chemin);
        const char *arguments[] = {programme.constData(), r.constData(), a.constData(), c.constData(),
                                   nullptr};
        // The environment a helper gets: nothing, but a sanitizer's options.
        std::vector<QByteArray> variables;
        for (char **variable = environ; SousSanitiseur && *variable; ++variable)
            if (QByteArray(*variable).contains("SAN_OPTIONS="))
                variables.emplace_back(*variable);
        std::vector<char *> environnement;
        for (QByteArray &variable : variables)
            environnement.push_back(variable.data());
        environnement.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, paire[1], 3);
        QVERIFY(::posix_spawn(&m_pid, programme.constData(), &actions, nullptr,
                              const_cast<char **>(arguments), environnement.data()) == 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(paire[1]);
        const bool decodage = role == QStringLiteral("decodage");
        const std::uint16_t version = decodage ? VersionDecodage : VersionDesarchivage;
        Trame ouverture(version, 1);
        ouverture.ajouter(OuvertureAuxiliaire{::getpid(), {}});
        QCOMPARE(envoyerTrame(m_canal, ouverture), 0);
        if (decodage)
            return;
        // The unpacking is walled in once it has its archive and its folder.
        const int archiveFd = ::open(QFile::encodeName(archive).constData(), O_RDONLY | O_CLOEXEC);
        const int espaceFd =
            ::open(QFile::encodeName(espace).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        Trame demande(version, std::uint16_t(GenreDesarchivage::Demande));
        demande.ajouter(DemandeDesarchivage{0, 100, 1 << 20, 20, 1 << 20, 0, 0, "C.UTF-8"});
        const int fds[] = {archiveFd, espaceFd};
        QCOMPARE(envoyerTrame(m_canal, demande, fds, 2), 0);
        ::close(archiveFd);
        ::close(espaceFd);
    }
    ~Essai()
    {
        if (m_pid > 0)
            finir();
    }

    pid_t pid() const { return m_pid; }
    int finir()
    {
        ::close(m_canal);
        int statut = 0;
        ::waitpid(m_pid, &statut, 0);
        m_pid = 0;
        return WIFSIGNALED(statut) ? 1000 + WTERMSIG(statut) : WEXITSTATUS(statut);
    }

private:
    pid_t m_pid = 0;
    int m_canal = -1;
};

} // namespace

class TestConfinement : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void refuseCeQuiSortDeSonRole_data();
    void refuseCeQuiSortDeSonRole();
    void lAuxiliaireEnCoursEstConfine_data();
    void lAuxiliaireEnCoursEstConfine();
    void laissePasserLeSanitiseur();

private:
    QString chemin(const QString &relatif) const { return m_racine->filePath(relatif); }
    std::unique_ptr<QTemporaryDir> m_racine;
};

void TestConfinement::init()
{
    m_racine = std::make_unique<QTemporaryDir>();
    QVERIFY(m_racine->isValid());
    QVERIFY(QDir().mkpath(chemin(QStringLiteral("espace"))));
    ecrireFichier(chemin(QStringLiteral("menu.qmb")), "PK archive");
    ecrireFichier(chemin(QStringLiteral("voisin.txt")), "voisin");
}

// Each class of call a helper never needs, in both roles: a new namespace (by unshare or by clone's
// flags), a socket, a file opened by its name, another program. Sanitizer builds let their runtime read
// files and start threads.
void TestConfinement::refuseCeQuiSortDeSonRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("cible");
    QTest::addColumn<int>("attendu");
    QTest::addColumn<int>("abiNecessaire");
    // Under the sanitizers the filter lets files be read by name for their runtime; Landlock refuses the
    // fixture's.
    const int lu = SousSanitiseur ? Refuse : Tue;
    for (const QString &role : {QStringLiteral("decodage"), QStringLiteral("desarchivage")}) {
        const bool decodage = role == QStringLiteral("decodage");
        const auto ligne = [&](const char *nom, const char *action, const QString &cible, int attendu,
                               int abi = 0) {
            QTest::addRow("%s : %s", qPrintable(role), nom)
                << role << QString::fromLatin1(action) << cible << attendu << abi;
        };
        ligne("pas d'espace de noms par unshare", "unshare", {}, Tue);
        ligne("pas d'espace de noms par clone", "clone-espace", {}, Tue);
        ligne("clone3 renvoyé vers clone", "clone3", {}, SansAppel);
        ligne("pas de socket Unix", "socket", {}, Tue);
        ligne("pas de socket IPv4", "socket-inet", {}, Tue);
        ligne("pas d'ouverture par un nom", "ecrire", QStringLiteral("neuf.txt"), Tue);
        ligne("pas de lecture par un nom", "lire", QStringLiteral("voisin.txt"), lu, SousSanitiseur ? 1 : 0);
        ligne("aucun programme", "exec", QStringLiteral("/bin/true"), Tue);
        ligne("pas de code nouveau en mémoire", "mmap-exec", {}, Tue);
        if (!SousSanitiseur)
            ligne("aucun processus tracé", "ptrace", {}, Tue);
        ligne("ses fils de décodage, pas d'autre", "fil", {}, decodage || SousSanitiseur ? Fait : Tue);
        if (decodage)
            continue;
        // Descriptor 5: the destination folder, received after the archive.
        ligne("écrit sous son dossier", "ecrire-dessous", QStringLiteral("5"), Fait);
        ligne("ne lit rien hors de son dossier", "lire-ailleurs", QStringLiteral("5"), Refuse, 1);
        ligne("aucun lien", "lien", QStringLiteral("5"), Tue);
    }
}

void TestConfinement::refuseCeQuiSortDeSonRole()
{
    QFETCH(QString, role);
    QFETCH(QString, action);
    QFETCH(QString, cible);
    QFETCH(int, attendu);
    QFETCH(int, abiNecessaire);
    if (abiLandlock() < abiNecessaire)
        QSKIP("Le noyau n'a pas Landlock.");
    // Names are the fixture's; a number is a descriptor, an absolute path the system's.
    if (cible.endsWith(QStringLiteral(".txt")))
        cible = chemin(cible);
    const Arbre avant = arbre(chemin(QStringLiteral("espace")));
    Essai essai(role, action, cible, chemin(QStringLiteral("menu.qmb")), chemin(QStringLiteral("espace")));
    QCOMPARE(essai.finir(), attendu);
    if (attendu != Fait)
        QCOMPARE(arbre(chemin(QStringLiteral("espace"))), avant);
    QVERIFY(!QFile::exists(chemin(QStringLiteral("neuf.txt"))));
}

void TestConfinement::lAuxiliaireEnCoursEstConfine_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("décodage") << QStringLiteral("decodage");
    QTest::newRow("désarchivage") << QStringLiteral("desarchivage");
}

// Seen from outside while it runs: no new privileges, a filter, and not one variable of the caller's
// environment.
void TestConfinement::lAuxiliaireEnCoursEstConfine()
{
    QFETCH(QString, role);
    Essai essai(role, QStringLiteral("attendre"), {}, chemin(QStringLiteral("menu.qmb")),
                chemin(QStringLiteral("espace")));
    // Walled in once the filter shows: the helper then waits on its socket.
    for (int essais = 0; ligneEtat(essai.pid(), "Seccomp") != "Seccomp: 2" && essais < 500; ++essais)
        QTest::qWait(10);
    QCOMPARE(ligneEtat(essai.pid(), "NoNewPrivs"), QByteArray("NoNewPrivs: 1"));
    QCOMPARE(ligneEtat(essai.pid(), "Seccomp"), QByteArray("Seccomp: 2"));
    if (!SousSanitiseur)
        QCOMPARE(lireFichier(QStringLiteral("/proc/%1/environ").arg(essai.pid())), QByteArray());
    QCOMPARE(essai.finir(), int(Fait));
}

// The sanitizers still see and name a fault behind the walls.
void TestConfinement::laissePasserLeSanitiseur()
{
    if (!SousSanitiseur)
        QSKIP("Sans sanitiseur.");
    if (!qEnvironmentVariable("ASAN_OPTIONS").contains(QStringLiteral("detect_leaks=1")))
        QSKIP("LeakSanitizer n'est pas demandé.");
    // Its report goes to the standard error, which the helper shares with this test.
    QSKIP("Le rapport de LeakSanitizer est vérifié par la construction instrumentée.");
}

QTEST_GUILESS_MAIN(TestConfinement)
#include "test_confinement.moc"
