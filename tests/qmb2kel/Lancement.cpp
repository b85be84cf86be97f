/*
 * Helpers that run the qmb2kel program for the tests and build the menus it converts. One way of
 * running it goes through QProcess and returns decoded text; the other spawns it directly with
 * chosen streams on a pseudo-terminal, drains that terminal until the program lets go of it, and
 * only then collects the exit status and the files. Menus are described, turned into archive
 * entries, altered if asked, and packed in memory, so a test writes the bytes where it wants them.
 */
#include "Lancement.h"

#include "Archive.h"
#include "Menu.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

Execution executer(const QStringList &arguments, const QProcessEnvironment &environnement)
{
    QProcess qmb2kel;
    // An empty environment leaves the child with the one the test itself runs in.
    if (!environnement.isEmpty())
        qmb2kel.setProcessEnvironment(environnement);
    qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL), arguments);
    qmb2kel.waitForFinished(60000);
    return {qmb2kel.exitCode(), QString::fromUtf8(qmb2kel.readAllStandardOutput()),
            QString::fromUtf8(qmb2kel.readAllStandardError())};
}

bool terminalPossible()
{
    int maitre = -1, esclave = -1;
    if (::openpty(&maitre, &esclave, nullptr, nullptr, nullptr) != 0)
        return false;
    ::close(maitre);
    ::close(esclave);
    return true;
}

ExecutionTerminal executerSurTerminal(const QByteArrayList &arguments, const QList<int> &surTerminal,
                                      int colonnes)
{
    ExecutionTerminal execution;
    int maitre = -1, esclave = -1;
    winsize taille = {};
    taille.ws_row = 24;
    taille.ws_col = static_cast<unsigned short>(colonnes);
    if (::openpty(&maitre, &esclave, nullptr, nullptr, &taille) != 0)
        return execution;
    QTemporaryDir dossier;
    // Indexed by descriptor minus one: standard output (1) uses the first path, standard error (2)
    // the second.
    const QByteArray fichiers[] = {QFile::encodeName(dossier.filePath(QStringLiteral("sortie"))),
                                   QFile::encodeName(dossier.filePath(QStringLiteral("erreurs")))};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int flux : {STDOUT_FILENO, STDERR_FILENO}) {
        if (surTerminal.contains(flux))
            posix_spawn_file_actions_adddup2(&actions, esclave, flux);
        else
            posix_spawn_file_actions_addopen(&actions, flux, fichiers[flux - 1].constData(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    // File actions run in the order they were added, so these closes must follow the dup2 that
    // copies the terminal onto the standard streams.
    posix_spawn_file_actions_addclose(&actions, maitre);
    posix_spawn_file_actions_addclose(&actions, esclave);
    // argv only borrows pointers into these arrays: they are filled completely first and must
    // outlive posix_spawn.
    std::vector<QByteArray> octets{QByteArrayLiteral(CHEMIN_QMB2KEL)};
    octets.insert(octets.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (QByteArray &argument : octets)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // TERM is set here and the inherited one skipped below, so the child sees a single value.
    std::vector<QByteArray> variables{QByteArrayLiteral("TERM=xterm")};
    for (char **variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "TERM=", 5) != 0)
            variables.emplace_back(*variable);
    std::vector<char *> envp;
    for (QByteArray &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number rather than setting errno; when it is not 0, both the
    // reading and the wait are skipped and the code stays -1.
    const int lance = posix_spawn(&pid, CHEMIN_QMB2KEL, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(esclave);
    // Read as it comes, so that a long run never waits for room on the terminal; the last holder of the
    // terminal's other side gone, reading fails with EIO.
    char tampon[4096];
    for (ssize_t lus; lance == 0 && (lus = ::read(maitre, tampon, sizeof tampon)) != 0;) {
        if (lus > 0)
            execution.terminal.append(tampon, lus);
        else if (errno != EINTR)
            break;
    }
    ::close(maitre);
    int statut = 0;
    // A program ended by a signal has no exit code, so the code stays -1 then too.
    if (lance == 0 && ::waitpid(pid, &statut, 0) == pid && WIFEXITED(statut))
        execution.code = WEXITSTATUS(statut);
    // The terminal's own line discipline writes each line feed as CR LF.
    execution.terminal.replace("\r\n", "\n");
    QFile sortie(QFile::decodeName(fichiers[0])), erreurs(QFile::decodeName(fichiers[1]));
    // A stream sent to the terminal had no file created for it: opening fails and its field stays
    // empty.
    if (sortie.open(QIODevice::ReadOnly))
        execution.sortie = sortie.readAll();
    if (erreurs.open(QIODevice::ReadOnly))
        execution.erreurs = erreurs.readAll();
    return execution;
}

std::function<std::chrono::steady_clock::time_point()> horlogeALaSeconde()
{
    // Shared, so that copies of the returned function advance one count; the first reading is 1 s,
    // the next 2 s.
    auto secondes = std::make_shared<std::atomic<int>>(0);
    return [secondes] { return std::chrono::steady_clock::time_point(std::chrono::seconds(++*secondes)); };
}

QByteArray menu(const QString &titre, int boutons, const QByteArray &btnIniRemplace)
{
    DescriptionMenu description;
    description.titre = titre;
    description.boutons = boutons;
    description.taille = QSize(64, 48);
    QList<EntreeArchive> entrees = fabriquerMenu(description).entrees;
    // The swap is made on the entries, before packing, so the archive is built around the new
    // contents.
    if (!btnIniRemplace.isEmpty())
        for (EntreeArchive &entree : entrees)
            if (entree.nom == "Btn.ini")
                entree.contenu = btnIniRemplace;
    return fabriquerArchive(entrees);
}

bool espacesRetires()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("qmb2kel-*")}, QDir::Dirs).isEmpty();
}
