// qmb2kel stopped from outside while its helper unpacks or while it decodes: Ctrl-C ends the run at once
// and leaves no workspace; a killed run takes no helper with it past its death, and the next run removes
// the workspace it left.

#include "Archive.h"
#include "Essai.h"
#include "Hostiles.h"
#include "Menu.h"
#include "fichiers/DossierTenu.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int AttenteMs = 30000; // only a hang reaches it

QStringList espaces()
{
    return QDir::temp().entryList({QStringLiteral("qmb2kel-*")}, QDir::Dirs | QDir::Hidden);
}

int pidfd(pid_t pid)
{
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

// Readable once `fd` has something to say; false when `ms` passed first.
bool attendre(int fd, int ms)
{
    pollfd attente{fd, POLLIN, 0};
    return ::poll(&attente, 1, ms) == 1;
}

// The first process found whose parent is `parent`, 0 when none.
pid_t enfantDe(pid_t parent)
{
    for (const QString &nom : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(nom));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray ligne = stat.readAll();
        // "pid (comm) state ppid ...": comm may hold anything, the fields after its last ")" are sure.
        const QList<QByteArray> champs = ligne.mid(ligne.lastIndexOf(')') + 2).split(' ');
        if (champs.size() > 1 && champs.at(1).toInt() == parent)
            return nom.toInt();
    }
    return 0;
}

QByteArray avecImages(const QByteArray &image)
{
    DescriptionMenu description;
    description.boutons = 1;
    description.taille = QSize(64, 48);
    description.icone = description.filtre = false;
    QList<EntreeArchive> entrees = fabriquerMenu(description).entrees;
    for (EntreeArchive &entree : entrees)
        if (entree.nom.endsWith(".jpg"))
            entree.contenu = image;
    return fabriquerArchive(entrees);
}

// qmb2kel converting one menu, watched from outside.
class Conversion
{
public:
    explicit Conversion(const QString &qmb, const QString &sortie)
    {
        m_inotify = ::inotify_init1(IN_CLOEXEC);
        ::inotify_add_watch(m_inotify, QFile::encodeName(QDir::tempPath()).constData(),
                            IN_CREATE | IN_MOVED_TO);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        QByteArray programme(CHEMIN_QMB2KEL), entree = QFile::encodeName(qmb),
                                              dossier = QFile::encodeName(sortie);
        char *argv[] = {programme.data(), entree.data(), dossier.data(), nullptr};
        ::posix_spawn(&m_pid, programme.constData(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        m_fin = pidfd(m_pid);
    }
    ~Conversion()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_inotify);
        ::close(m_fin);
    }

    // Its helper, once it has begun writing in the workspace; 0 when that never came.
    pid_t auxiliaireAuTravail()
    {
        // The workspace, then a first name in it beside the run's mark: the helper is running. A workspace
        // is made under another name and renamed into place: its arrival is a move, not a creation.
        QString espace;
        const auto sansMarque = [](const QString &dossier) {
            QStringList noms =
                QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            noms.removeAll(QString::fromLatin1(NomMarque));
            return noms.isEmpty();
        };
        while (espace.isEmpty() || sansMarque(espace)) {
            if (espace.isEmpty() && !espaces().isEmpty()) {
                espace = QDir::temp().filePath(espaces().constFirst());
                ::inotify_add_watch(m_inotify, QFile::encodeName(espace).constData(),
                                    IN_CREATE | IN_MOVED_TO);
                continue;
            }
            if (!attendre(m_inotify, AttenteMs))
                return 0;
            char tampon[4096];
            (void)!::read(m_inotify, tampon, sizeof tampon);
        }
        return enfantDe(m_pid);
    }

    // Sends `signal`, waits for the end; its wait status, and the time from the signal to the end.
    std::pair<int, qint64> arreter(int signal)
    {
        QElapsedTimer chrono;
        chrono.start();
        ::kill(m_pid, signal);
        const bool fini = attendre(m_fin, AttenteMs);
        const qint64 ms = chrono.elapsed();
        int statut = -1;
        if (fini)
            ::waitpid(m_pid, &statut, 0);
        m_pid = fini ? -1 : m_pid;
        return {statut, ms};
    }
    // Waits for a run that was not stopped; its wait status.
    int terminer()
    {
        int statut = -1;
        ::waitpid(m_pid, &statut, 0);
        m_pid = -1;
        return statut;
    }

private:
    pid_t m_pid = -1;
    int m_inotify = -1;
    int m_fin = -1;
};

// An archive that takes its helper a while: one large file, stored, so that it expands no more than its own
// size, as a real menu's music does.
QByteArray archiveLongue()
{
    return fabriquerArchive({{"Music.mp3", QByteArray(qsizetype(120) << 20, '\0')}}, FormatArchive::Tar);
}

} // namespace

class TestArret : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(espaces().isEmpty()); }

    // Killed outright while its helper unpacks, here held still so that it would outlive the run if
    // nothing bound it: the helper goes with it, and the next run takes back the workspace left.
    void tueeSansAuxiliaireOrphelin()
    {
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("zeros.qmb"));
        ecrireFichier(qmb, archiveLongue());
        Conversion conversion(qmb, dossier.filePath(QStringLiteral("sortie")));
        const pid_t auxiliaire = conversion.auxiliaireAuTravail();
        QVERIFY(auxiliaire > 0);
        const int fin = pidfd(auxiliaire);
        QVERIFY(fin >= 0);
        QCOMPARE(::kill(auxiliaire, SIGSTOP), 0);
        const int statut = conversion.arreter(SIGKILL).first;
        QVERIFY(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL);
        QVERIFY2(attendre(fin, AttenteMs), "the helper ends with its caller");
        ::close(fin);
        QCOMPARE(espaces().size(), 1);

        DescriptionMenu petit;
        petit.taille = QSize(64, 48);
        ecrireFichier(qmb, fabriquerArchive(fabriquerMenu(petit).entrees));
        Conversion suivante(qmb, dossier.filePath(QStringLiteral("suivante")));
        const int suite = suivante.terminer();
        QVERIFY(WIFEXITED(suite) && WEXITSTATUS(suite) == 0);
        QVERIFY(espaces().isEmpty());
    }

    // Ctrl-C while the helper unpacks (held still: it would never end by itself) and while the caller
    // decodes pictures that take seconds: the run ends within a second, by the signal, without its
    // workspace.
    void ctrlC_data()
    {
        QTest::addColumn<bool>("desarchivage");
        QTest::newRow("pendant le désarchivage") << true;
        QTest::newRow("pendant le décodage") << false;
    }
    void ctrlC()
    {
        QFETCH(bool, desarchivage);
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("menu.qmb"));
        ecrireFichier(qmb, desarchivage ? archiveLongue() : avecImages(jpegProgressifVide(7680, 4320, 12)));
        Conversion conversion(qmb, dossier.filePath(QStringLiteral("sortie")));
        const pid_t auxiliaire = conversion.auxiliaireAuTravail();
        // A small menu's helper may be gone already: then the pictures are being decoded.
        const int fin = auxiliaire > 0 ? pidfd(auxiliaire) : -1;
        if (desarchivage) {
            QVERIFY(fin >= 0);
            QCOMPARE(::kill(auxiliaire, SIGSTOP), 0);
        } else if (fin >= 0) {
            QVERIFY2(attendre(fin, AttenteMs), "the helper is done, the pictures are being decoded");
        }
        const auto [statut, ms] = conversion.arreter(SIGINT);
        qInfo("du signal à la fin : %lld ms", ms);
        QVERIFY(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGINT);
        QVERIFY2(ms <= 3000, "ends at once, even on a loaded machine");
        if (fin >= 0) {
            QVERIFY2(attendre(fin, AttenteMs), "no helper left");
            ::close(fin);
        }
        QVERIFY(espaces().isEmpty());
    }
};

QTEST_MAIN(TestArret)
#include "test_arret.moc"
