/*
 * Builds small seccomp programs that make chosen system calls fail with a chosen errno. Each
 * public function holds only its own rules, and appliquer puts the common header before them and
 * installs the whole. The rules start with the call's number already loaded, and must end by
 * returning a verdict. Filters add up and cannot be removed, so a process that sets one keeps it
 * until it ends.
 */
#include "RefusSysteme.h"

#include <algorithm>
#include <cerrno>

#include <cstddef>
#include <fcntl.h>
#include <iterator>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace {

// Other architectures' calls pass; the call's number is loaded for the rules that follow.
constexpr sock_filter Entete[] = {
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
};

// No allocation: this may run between fork and exec.
template <std::size_t N> bool appliquer(const sock_filter (&regles)[N])
{
    // Jumps are relative, so the rules keep their offsets behind the header. The kernel copies the
    // program, so it can live on the stack.
    sock_filter filtre[std::size(Entete) + N];
    std::copy(std::begin(Entete), std::end(Entete), filtre);
    std::copy(std::begin(regles), std::end(regles), filtre + std::size(Entete));
    const sock_fprog programme{static_cast<unsigned short>(std::size(filtre)), filtre};
    // Without no_new_privs, the kernel refuses a filter from an unprivileged process, hence this
    // order.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programme) == 0;
}

} // namespace

bool refuserLesFils()
{
    // clone3 keeps its flags in a structure that a filter cannot read, so it is refused outright;
    // clone has them in its first argument. Loading that argument overwrites the call's number, so
    // both numbers are tested before it.
    constexpr sock_filter regles[] = {
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return appliquer(regles);
}

bool refuserLesSynchronisations()
{
    constexpr sock_filter regles[] = {
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return appliquer(regles);
}

bool refuserLesFichiersAnonymes()
{
    // The flags are the third argument of openat, the second of open. O_TMPFILE is that bit with
    // O_DIRECTORY, which alone opens any folder: the bit alone tells.
    constexpr unsigned SansNom = O_TMPFILE & ~O_DIRECTORY;
    // Both branches share the last two returns. For openat, the flag test jumps 3 ahead to the
    // refusal or 4 to the acceptance; for open, 0 or 1. Adding a rule between them means
    // recounting these offsets.
    constexpr sock_filter regles[] = {
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 2),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, SansNom, 3, 4),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_open, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, SansNom, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return appliquer(regles);
}
