/*
 * Checks the confinement from outside, by running separate processes and judging them by exit
 * code, output and traces on disk. A table of attempts goes through a small program that confines
 * itself and tries one action, while another test spawns the real helper and reads its state in
 * /proc as it answers. Both work on a folder tree that init() rebuilds before every test function
 * and table row, so an attempt cannot affect the next. Rows that need a newer Landlock than the
 * kernel offers are skipped, and the leak test runs in sanitizer builds alone.
 */
#include "Archive.h"
#include "Essai.h"
#include "extraction/Sanitiseur.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <linux/landlock.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// With a null attribute, a zero size and the version flag, the call creates no ruleset and returns
// the highest Landlock version the kernel supports. Without Landlock it returns -1, which is below
// even the 0 some rows ask for, so those rows are skipped too.
int abiLandlock()
{
    return int(::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION));
}

// The two exit codes a row may expect. The program's other codes, such as 11 for an unrelated
// failure or 12 for walls that could not be set, match neither and fail the row.
enum Issue
{
    Fait = 0,
    Refuse = 10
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

} // namespace

class TestConfinement : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void refuseCeQuiSortDeSonEspace_data();
    void refuseCeQuiSortDeSonEspace();
    void lAuxiliaireEstConfineEnExtrayant();
    void laissePasserLeSanitiseur();

private:
    QString chemin(const QString &relatif) const { return m_racine->filePath(relatif); }
    QProcess *essai(const QStringList &arguments);

    // Replaced by init() each time: the assignment destroys the former folder, which deletes it
    // from the disk.
    std::unique_ptr<QTemporaryDir> m_racine;
};

void TestConfinement::init()
{
    m_racine = std::make_unique<QTemporaryDir>();
    QVERIFY(m_racine->isValid());
    QVERIFY(QDir().mkpath(chemin(QStringLiteral("maison/.ssh"))));
    QVERIFY(QDir().mkpath(chemin(QStringLiteral("espace/sous"))));
    // Not a real archive: the attempts need a file to read, not one to unpack. The helper's test
    // overwrites it with a true one.
    ecrireFichier(chemin(QStringLiteral("menu.qmb")), "PK archive");
    ecrireFichier(chemin(QStringLiteral("voisin.txt")), "voisin");
    ecrireFichier(chemin(QStringLiteral("maison/.ssh/id_ed25519")), "secret");
    ecrireFichier(chemin(QStringLiteral("espace/deja.txt")), "deja");
}

void TestConfinement::refuseCeQuiSortDeSonEspace_data()
{
    // QFETCH finds the columns by these names and types, so both sides must change together.
    QTest::addColumn<QStringList>("tentative");
    QTest::addColumn<int>("abiNecessaire");
    QTest::addColumn<int>("attendu");
    // The paths are relative to the fixture's folder; the walls let the archive be read and the workspace
    // "espace" be written.
    const auto ligne = [](const char *nom, QStringList tentative, int abi, int attendu) {
        QTest::newRow(nom) << tentative << abi << attendu;
    };
    ligne("lit l'archive", {QStringLiteral("lire"), QStringLiteral("menu.qmb")}, 0, Fait);
    ligne("lit son espace", {QStringLiteral("lire"), QStringLiteral("espace/deja.txt")}, 0, Fait);
    ligne("écrit dans son espace", {QStringLiteral("ecrire"), QStringLiteral("espace/sous/neuf.bmp")}, 0,
          Fait);
    ligne("crée un dossier dans son espace", {QStringLiteral("dossier"), QStringLiteral("espace/neuf")}, 0,
          Fait);
    ligne("renomme dans son espace",
          {QStringLiteral("renommer"), QStringLiteral("espace/deja.txt"),
           QStringLiteral("espace/sous/deja.txt")},
          0, Fait);
    ligne("ne lit pas le voisin de l'archive", {QStringLiteral("lire"), QStringLiteral("voisin.txt")}, 1,
          Refuse);
    ligne("ne lit pas une clé de l'utilisateur",
          {QStringLiteral("lire"), QStringLiteral("maison/.ssh/id_ed25519")}, 1, Refuse);
    ligne("ne lit pas les mots de passe du système", {QStringLiteral("lire"), QStringLiteral("/etc/passwd")},
          1, Refuse);
    ligne("n'écrit pas dans l'archive", {QStringLiteral("ecrire"), QStringLiteral("menu.qmb")}, 1, Refuse);
    ligne("n'écrit pas à côté de son espace", {QStringLiteral("ecrire"), QStringLiteral("neuf.txt")}, 1,
          Refuse);
    ligne("n'écrit pas dans la configuration", {QStringLiteral("ecrire"), QStringLiteral("maison/.bashrc")},
          1, Refuse);
    ligne("ne crée pas de dossier hors de son espace",
          {QStringLiteral("dossier"), QStringLiteral("ailleurs")}, 1, Refuse);
    ligne("ne sort rien de son espace en renommant",
          {QStringLiteral("renommer"), QStringLiteral("espace/deja.txt"), QStringLiteral("vole.txt")}, 1,
          Refuse);
    // Refused although the path lies inside the workspace: the link itself is what the walls
    // forbid, wherever it would be created.
    ligne("ne crée pas de lien", {QStringLiteral("lien"), QStringLiteral("espace/lien")}, 1, Refuse);
    // Landlock controls truncation from its version 3 on; older kernels skip this row.
    ligne("ne vide pas un fichier hors de son espace",
          {QStringLiteral("tronquer"), QStringLiteral("voisin.txt")}, 3, Refuse);
    ligne("n'ouvre pas de socket IPv4", {QStringLiteral("inet")}, 0, Refuse);
    ligne("n'ouvre pas de socket IPv6", {QStringLiteral("inet6")}, 0, Refuse);
    ligne("n'ouvre pas de socket Unix", {QStringLiteral("unix")}, 0, Refuse);
    ligne("n'exécute aucun programme", {QStringLiteral("exec"), QStringLiteral("/bin/true")}, 0, Refuse);
    // LeakSanitizer stops threads through ptrace at exit: the sanitizer builds keep it.
    if (!SousSanitiseur)
        ligne("ne trace aucun processus", {QStringLiteral("ptrace")}, 0, Refuse);
}

QProcess *TestConfinement::essai(const QStringList &arguments)
{
    // The process belongs to the test object, which deletes it; callers must not. The wait has no
    // time limit.
    auto *processus = new QProcess(this);
    processus->start(QStringLiteral(ESSAI_CONFINEMENT),
                     QStringList{chemin(QStringLiteral("menu.qmb")), chemin(QStringLiteral("espace"))} +
                         arguments);
    processus->waitForFinished(-1);
    return processus;
}

void TestConfinement::refuseCeQuiSortDeSonEspace()
{
    QFETCH(QStringList, tentative);
    QFETCH(int, abiNecessaire);
    QFETCH(int, attendu);
    if (abiLandlock() < abiNecessaire)
        QSKIP("Le noyau n'a pas Landlock, ou pas ce droit.");

    QStringList arguments{tentative.front()};
    // Relative targets are placed in the fixture's folder, while absolute ones such as
    // "/etc/passwd" pass unchanged. An action without a target, such as "inet", goes alone.
    for (const QString &cible : tentative.mid(1))
        arguments << (cible.startsWith(u'/') ? cible : chemin(cible));
    // Taken before the attempt, so that a refusal is also shown to have left no trace: an attempt
    // could report an error after having changed something.
    const Arbre avant = arbre(m_racine->path());
    QProcess *processus = essai(arguments);
    // Checked first, because the exit code means nothing for a process that a signal ended.
    QCOMPARE(processus->exitStatus(), QProcess::NormalExit);
    QVERIFY2(processus->exitCode() == attendu, processus->readAllStandardError().constData());
    if (attendu == Refuse)
        QCOMPARE(arbre(m_racine->path()), avant);
}

// The helper run as the component runs it, kept on its answer: its output is a pipe of one page that the
// test has read one byte of, while the answer is longer.
void TestConfinement::lAuxiliaireEstConfineEnExtrayant()
{
    QList<EntreeArchive> entrees;
    // Each name is 114 or 115 bytes long, 7,350 bytes for the 64 of them: an answer that lists
    // them cannot fit in the 4,096-byte pipe.
    for (int i = 0; i < 64; ++i)
        entrees.append({"fichier-" + QByteArray::number(i) + '-' + QByteArray(100, 'x') + ".txt", "contenu"});
    ecrireFichier(chemin(QStringLiteral("menu.qmb")), fabriquerArchive(entrees));
    const QByteArray archive = QFile::encodeName(chemin(QStringLiteral("menu.qmb")));
    const QByteArray espace = QFile::encodeName(chemin(QStringLiteral("espace")));

    int tube[2];
    // Both ends close when the helper is executed, but the copy made on its standard output stays
    // open, as dup2 does not carry the close-on-exec flag over.
    QCOMPARE(::pipe2(tube, O_CLOEXEC), 0);
    QVERIFY(::fcntl(tube[1], F_SETPIPE_SZ, 4096) >= 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
    // The helper ends at once unless its parent is the one it is told.
    const QByteArray parent = QByteArray::number(::getpid());
    const char *arguments[] = {AUXILIAIRE,
                               archive.constData(),
                               espace.constData(),
                               "",
                               "0",
                               "100000000",
                               "1000",
                               "1000000000",
                               "2",
                               parent.constData(),
                               nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself, not -1, so 0 is the success to compare with.
    QCOMPARE(::posix_spawn(&pid, AUXILIAIRE, &actions, nullptr, const_cast<char **>(arguments), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(tube[1]);

    char premier = 0;
    // Blocks until the helper starts to answer. With the test's own write end closed, a helper
    // that died early would give 0 here instead of hanging the test.
    QCOMPARE(::read(tube[0], &premier, 1), 1);
    const QByteArray sansPrivileges = ligneEtat(pid, "NoNewPrivs");
    const QByteArray seccomp = ligneEtat(pid, "Seccomp");

    // The rest is drained to the end of the stream before waitpid: waiting first would block both
    // sides, the helper on a full pipe and the test on the helper.
    QByteArray reponse(1, premier);
    char tampon[4096];
    for (ssize_t lus; (lus = ::read(tube[0], tampon, sizeof tampon)) != 0;)
        if (lus > 0)
            reponse.append(tampon, lus);
    ::close(tube[0]);
    int statut = 0;
    QCOMPARE(::waitpid(pid, &statut, 0), pid);

    // The states read earlier are compared after the helper has been waited for, since a failing
    // QCOMPARE leaves the function at once and would abandon a running process.
    QCOMPARE(sansPrivileges, QByteArray("NoNewPrivs: 1"));
    QCOMPARE(seccomp, QByteArray("Seccomp: 2")); // a filter
    QVERIFY2(reponse.startsWith("0 "), reponse.left(200).constData());
    QVERIFY(reponse.size() > 4096);
    // The extra file is deja.txt, which init() put there; the sub-folder "sous" is not counted.
    QCOMPARE(QDir(chemin(QStringLiteral("espace"))).entryList(QDir::Files).size(), 64 + 1);
}

// The sanitizers still see and name a fault behind the walls.
void TestConfinement::laissePasserLeSanitiseur()
{
    if (!SousSanitiseur)
        QSKIP("Sans sanitiseur.");
    if (!qEnvironmentVariable("ASAN_OPTIONS").contains(QStringLiteral("detect_leaks=1")))
        QSKIP("LeakSanitizer n'est pas demandé.");
    QProcess *processus = essai({QStringLiteral("fuite")});
    const QByteArray rapport = processus->readAllStandardError();
    QVERIFY2(rapport.contains("LeakSanitizer: detected memory leaks"), rapport.constData());
    // The report must also name the function that leaked, which shows that the stack was turned
    // into symbols behind the walls.
    QVERIFY2(rapport.contains("fuir"), rapport.constData());
}

QTEST_GUILESS_MAIN(TestConfinement)
#include "test_confinement.moc"
