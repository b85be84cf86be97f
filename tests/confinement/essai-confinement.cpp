// essai-confinement ARCHIVE ESPACE ACTION [CHEMIN]
// Stands behind the unpacking helper's walls, then tries one thing. Exits 0 when it was done, 10 when the
// system refused it, 11 on any other failure, 12 when the walls could not be set.

#include "Confinement.h"
#include "extraction/Refus.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a system call's result into the exit codes above: EACCES and EPERM count as a refusal, any
// other errno as a plain failure. Zero is a success, so reading an empty file counts as done.
int issue(int resultat)
{
    if (resultat >= 0)
        return 0;
    std::fprintf(stderr, "%s\n", std::strerror(errno));
    return errno == EACCES || errno == EPERM ? 10 : 11;
}

int lire(const char *chemin)
{
    const int fd = ::open(chemin, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return issue(fd);
    char octet;
    const int resultat = int(::read(fd, &octet, 1));
    ::close(fd);
    return issue(resultat);
}

int ecrire(const char *chemin)
{
    // O_TRUNC is absent: in a file that already has content, the byte written replaces the first
    // one and the rest stays.
    const int fd = ::open(chemin, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return issue(fd);
    const int resultat = int(::write(fd, "x", 1));
    ::close(fd);
    return issue(resultat);
}

int ouvrirSocket(int famille)
{
    const int fd = ::socket(famille, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0)
        ::close(fd);
    return issue(fd);
}

int executer(const char *programme)
{
    char *const arguments[] = {const_cast<char *>(programme), nullptr};
    // execv returns only when it fails. On success the program takes over the process, and its
    // exit status is the one the caller sees.
    return issue(::execv(programme, arguments));
}

// Left for LeakSanitizer to find at exit.
void *volatile perdu = nullptr;

int fuir()
{
    // Storing through a volatile pointer keeps the allocation from being optimised away. Clearing
    // it then drops the last reference, which makes the block a leak.
    perdu = std::malloc(4096);
    perdu = nullptr;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // 2 marks a missing argument or an unknown action, apart from the codes an attempt gives.
    if (argc < 4)
        return 2;
    // The walls are set before the action is looked at, so every attempt below runs behind them.
    try {
        confiner(argv[1], argv[2]);
    } catch (const Refus &) {
        return 12;
    }
    const char *action = argv[3];
    const char *chemin = argc > 4 ? argv[4] : "";
    if (!std::strcmp(action, "lire"))
        return lire(chemin);
    if (!std::strcmp(action, "ecrire"))
        return ecrire(chemin);
    if (!std::strcmp(action, "tronquer"))
        return issue(::truncate(chemin, 0));
    if (!std::strcmp(action, "dossier"))
        return issue(::mkdir(chemin, 0700));
    if (!std::strcmp(action, "lien"))
        return issue(::symlink("/etc/passwd", chemin));
    if (!std::strcmp(action, "renommer"))
        return issue(::rename(chemin, argv[5]));
    if (!std::strcmp(action, "inet"))
        return ouvrirSocket(AF_INET);
    if (!std::strcmp(action, "inet6"))
        return ouvrirSocket(AF_INET6);
    if (!std::strcmp(action, "unix"))
        return ouvrirSocket(AF_UNIX);
    if (!std::strcmp(action, "exec"))
        return executer(chemin);
    if (!std::strcmp(action, "ptrace"))
        return issue(int(::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr)));
    if (!std::strcmp(action, "fuite"))
        return fuir();
    return 2;
}
