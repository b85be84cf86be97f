// essai-murs ROLE ACTION [CHEMIN]: one of the helpers (ROLE: decodage or desarchivage), its own body started
// as its caller starts it, which once walled in tries ACTION instead of its work. Exits 0 when the system
// did it, 10 when the system answered with an error, 20 when that error was ENOSYS; dies of SIGSYS when
// its filter ends it.

#include "AuxiliaireDecodage.h"
#include "AuxiliaireDesarchivage.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>

namespace {

const char *action = "";
const char *chemin = "";

[[noreturn]] void issue(long resultat)
{
    if (resultat >= 0)
        ::_exit(0);
    ::_exit(errno == ENOSYS ? 20 : 10);
}

// Left for LeakSanitizer to find at exit.
void *volatile perdu = nullptr;

} // namespace

void apresMurs()
{
    const auto est = [](const char *nom) { return std::strcmp(action, nom) == 0; };
    if (est("attendre")) {
        // Until the caller closes the socket: it looks at the process meanwhile.
        char octet;
        iovec morceau{&octet, 1};
        msghdr message{};
        message.msg_iov = &morceau;
        message.msg_iovlen = 1;
        ::recvmsg(3, &message, 0);
        ::_exit(0);
    }
    if (est("unshare"))
        issue(::unshare(CLONE_NEWUSER));
    if (est("clone-espace"))
        issue(::syscall(SYS_clone, CLONE_NEWUSER | CLONE_NEWNS | SIGCHLD, nullptr, nullptr, nullptr, 0));
    if (est("clone3")) {
        long arguments[11] = {};
        issue(::syscall(SYS_clone3, arguments, sizeof arguments));
    }
    if (est("fil")) {
        try {
            std::thread([] {}).join();
            ::_exit(0);
        } catch (...) {
            ::_exit(10);
        }
    }
    if (est("socket"))
        issue(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (est("socket-inet"))
        issue(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (est("lire"))
        issue(::open(chemin, O_RDONLY | O_CLOEXEC));
    if (est("ecrire"))
        issue(::open(chemin, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    if (est("exec")) {
        char *const arguments[] = {const_cast<char *>(chemin), nullptr};
        issue(::execv(chemin, arguments));
    }
    if (est("mmap-exec"))
        issue(::mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED
                  ? -1
                  : 0);
    if (est("ptrace"))
        issue(::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr));
    if (est("fuite")) {
        perdu = std::malloc(4096);
        perdu = nullptr;
        std::exit(0);
    }
    // Below the destination folder the unpacking holds open (descriptor 4 once received, passed here).
    if (est("ecrire-dessous"))
        issue(::openat(std::atoi(chemin), "neuf.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    if (est("lire-ailleurs"))
        issue(::openat(std::atoi(chemin), "/etc/passwd", O_RDONLY | O_CLOEXEC));
    if (est("lien"))
        issue(::symlinkat("/etc/passwd", std::atoi(chemin), "lien"));
    ::_exit(2);
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    action = argv[2];
    chemin = argc > 3 ? argv[3] : "";
    if (std::strcmp(argv[1], "decodage") == 0)
        return executerAuxiliaireDecodage();
    return executerAuxiliaireDesarchivage();
}
