#include "Lanceur.h"

#include "extraction/Sanitiseur.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr rlim_t SecondesProcesseur = 60;
constexpr rlim_t OctetsMemoire = rlim_t(3) << 29;

void borner(int ressource, rlim_t valeur)
{
    const rlimit limite{valeur, valeur};
    setrlimit(ressource, &limite);
}

// From here on, this process and what it executes get the refusal: for threads, clone3 is not there (the
// C library then falls back to clone) and clone with CLONE_THREAD fails as the kernel fails it when the
// user has no process left; processes, and the sanitizers' own clones, still start. For flushes,
// fdatasync fails as on a disk that cannot write.
void refuser(Refus refus)
{
    sock_filter fils[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_filter synchronisation[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog programme =
        refus == Refus::Fils
            ? sock_fprog{static_cast<unsigned short>(std::size(fils)), fils}
            : sock_fprog{static_cast<unsigned short>(std::size(synchronisation)), synchronisation};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programme) != 0)
        _exit(125);
}

} // namespace

Execution lancerQmb2kel(const QStringList &arguments, qint64 tailleMaxFichier, Refus refus)
{
    QProcess qmb2kel;
    qmb2kel.setChildProcessModifier([tailleMaxFichier, refus] {
        borner(RLIMIT_CPU, SecondesProcesseur);
        if (!SousSanitiseur)
            borner(RLIMIT_AS, OctetsMemoire);
        if (tailleMaxFichier > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            borner(RLIMIT_FSIZE, rlim_t(tailleMaxFichier));
        }
        if (refus != Refus::Rien)
            refuser(refus);
    });
    qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL), arguments);
    qmb2kel.waitForFinished(300000);
    return {qmb2kel.exitStatus() == QProcess::NormalExit, qmb2kel.exitCode(),
            QString::fromUtf8(qmb2kel.readAllStandardOutput()),
            QString::fromUtf8(qmb2kel.readAllStandardError())};
}
