#include "Confinement.h"

#include "erreurs/CauseEnFrancais.h"
#include "extraction/Refus.h"
#include "extraction/Sanitiseur.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/landlock.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <initializer_list>
#include <string>

// Rights of later kernels than the headers Debian 12 ships.
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif
#ifndef LANDLOCK_ACCESS_FS_IOCTL_DEV
#define LANDLOCK_ACCESS_FS_IOCTL_DEV (1ULL << 15)
#endif

namespace {

[[noreturn]] void refuse(const char *couche, int cause)
{
    throw Refus(Echec::ExtracteurIndisponible,
                std::string("Le programme d'extraction n'a pas pu être isolé du système (") + couche +
                    ") : " + causeEnFrancais(cause) + '.');
}

// Every right the kernel's Landlock knows: those not granted below are then denied.
__u64 droitsGeres(int abi)
{
    __u64 droits = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;
    if (abi >= 2)
        droits |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3)
        droits |= LANDLOCK_ACCESS_FS_TRUNCATE;
    if (abi >= 5)
        droits |= LANDLOCK_ACCESS_FS_IOCTL_DEV;
    return droits;
}

constexpr __u64 Lecture = LANDLOCK_ACCESS_FS_READ_FILE;
constexpr __u64 Parcours = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
// Regular files and folders only, as the unpacking writes; no links, devices, FIFOs or sockets, no exec.
constexpr __u64 Ecriture = Parcours | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                           LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                           LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_REFER |
                           LANDLOCK_ACCESS_FS_TRUNCATE;

class Regles
{
public:
    explicit Regles(__u64 geres) : m_geres(geres)
    {
        const landlock_ruleset_attr attributs{geres};
        m_fd = int(::syscall(SYS_landlock_create_ruleset, &attributs, sizeof attributs, 0));
        if (m_fd < 0)
            refuse("Landlock", errno);
    }
    ~Regles() { ::close(m_fd); }
    Regles(const Regles &) = delete;
    Regles &operator=(const Regles &) = delete;

    // A path that does not exist gets no rule: opening it then fails as it would have anyway.
    void permettre(const char *chemin, __u64 droits)
    {
        const int fd = ::open(chemin, O_PATH | O_CLOEXEC);
        if (fd < 0)
            return;
        landlock_path_beneath_attr regle{droits & m_geres, fd};
        const int resultat =
            int(::syscall(SYS_landlock_add_rule, m_fd, LANDLOCK_RULE_PATH_BENEATH, &regle, 0));
        const int cause = errno;
        ::close(fd);
        if (resultat != 0)
            refuse("Landlock", cause);
    }

    void imposer()
    {
        if (::syscall(SYS_landlock_restrict_self, m_fd, 0) != 0)
            refuse("Landlock", errno);
    }

private:
    __u64 m_geres;
    int m_fd = -1;
};

void restreindreFichiers(const char *archive, const char *espace)
{
    const int abi = int(::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION));
    if (abi < 1)
        return; // a kernel without Landlock, or with Landlock turned off
    Regles regles(droitsGeres(abi));
    // An archive that is a folder gets no more than its own name read: listing it needs READ_DIR.
    regles.permettre(archive, Lecture);
    regles.permettre(espace, Ecriture);
    if (SousSanitiseur) {
        // The sanitizers' runtime reads its memory figures and the maps in /proc, and the binaries to name
        // the frames of a report.
        regles.permettre("/proc", Parcours);
        regles.permettre("/usr", Parcours);
        char programme[PATH_MAX];
        const ssize_t longueur = ::readlink("/proc/self/exe", programme, sizeof programme - 1);
        if (longueur > 0) {
            programme[longueur] = '\0';
            if (char *barre = std::strrchr(programme, '/'))
                *barre = '\0';
            regles.permettre(programme, Parcours);
        }
    }
    regles.imposer();
}

class Filtre
{
public:
    Filtre() : m_contexte(seccomp_init(SCMP_ACT_ALLOW))
    {
        if (!m_contexte)
            refuse("seccomp", ENOMEM);
        // Every thread, a sanitizer's own included.
        verifier(seccomp_attr_set(m_contexte, SCMP_FLTATR_CTL_TSYNC, 1));
    }
    ~Filtre() { seccomp_release(m_contexte); }
    Filtre(const Filtre &) = delete;
    Filtre &operator=(const Filtre &) = delete;

    void refuser(std::initializer_list<int> appels)
    {
        for (const int appel : appels)
            verifier(seccomp_rule_add(m_contexte, SCMP_ACT_ERRNO(EPERM), appel, 0));
    }
    void refuserIoctl(unsigned long requete)
    {
        verifier(seccomp_rule_add(m_contexte, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(ioctl), 1,
                                  SCMP_A1(SCMP_CMP_EQ, requete)));
    }
    void charger() { verifier(seccomp_load(m_contexte)); }

private:
    static void verifier(int resultat)
    {
        if (resultat < 0)
            refuse("seccomp", -resultat);
    }
    scmp_filter_ctx m_contexte;
};

void filtrerAppels()
{
    Filtre filtre;
    // The network, and the other programs and processes.
    filtre.refuser({SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect), SCMP_SYS(bind),
                    SCMP_SYS(listen), SCMP_SYS(accept), SCMP_SYS(accept4), SCMP_SYS(execve),
                    SCMP_SYS(execveat), SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev),
                    SCMP_SYS(kcmp), SCMP_SYS(pidfd_getfd), SCMP_SYS(pidfd_open)});
    // LeakSanitizer stops the threads through ptrace to look for leaks at exit.
    if (!SousSanitiseur)
        filtre.refuser({SCMP_SYS(ptrace)});
    // The kernel's and the system's own state, and the calls that escape a filter or a file rule.
    filtre.refuser({SCMP_SYS(mount),
                    SCMP_SYS(umount2),
                    SCMP_SYS(pivot_root),
                    SCMP_SYS(chroot),
                    SCMP_SYS(unshare),
                    SCMP_SYS(setns),
                    SCMP_SYS(bpf),
                    SCMP_SYS(perf_event_open),
                    SCMP_SYS(userfaultfd),
                    SCMP_SYS(keyctl),
                    SCMP_SYS(add_key),
                    SCMP_SYS(request_key),
                    SCMP_SYS(init_module),
                    SCMP_SYS(finit_module),
                    SCMP_SYS(delete_module),
                    SCMP_SYS(kexec_load),
                    SCMP_SYS(kexec_file_load),
                    SCMP_SYS(reboot),
                    SCMP_SYS(swapon),
                    SCMP_SYS(swapoff),
                    SCMP_SYS(acct),
                    SCMP_SYS(syslog),
                    SCMP_SYS(quotactl),
                    SCMP_SYS(open_by_handle_at),
                    SCMP_SYS(name_to_handle_at),
                    SCMP_SYS(fanotify_init),
                    SCMP_SYS(io_uring_setup),
                    SCMP_SYS(io_uring_enter),
                    SCMP_SYS(io_uring_register),
                    SCMP_SYS(settimeofday),
                    SCMP_SYS(clock_settime),
                    SCMP_SYS(adjtimex),
                    SCMP_SYS(personality),
                    SCMP_SYS(vhangup)});
    // Typing into the terminal the helper's errors go to.
    filtre.refuserIoctl(TIOCSTI);
    filtre.refuserIoctl(TIOCLINUX);
    filtre.charger();
}

} // namespace

void confiner(const char *archive, const char *espace)
{
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        refuse("no_new_privs", errno);
    restreindreFichiers(archive, espace);
    filtrerAppels();
}
