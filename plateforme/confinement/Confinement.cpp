#include "Confinement.h"

#include "Sanitiseur.h"
#include "erreurs/CauseEnFrancais.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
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
    throw EchecConfinement(std::string("Le programme auxiliaire n'a pas pu être isolé du système (") +
                           couche + ") : " + causeEnFrancais(cause) + '.');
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

    void permettre(int dossier, __u64 droits)
    {
        landlock_path_beneath_attr regle{droits & m_geres, dossier};
        if (::syscall(SYS_landlock_add_rule, m_fd, LANDLOCK_RULE_PATH_BENEATH, &regle, 0) != 0)
            refuse("Landlock", errno);
    }
    // A path that does not exist gets no rule.
    void permettre(const char *chemin, __u64 droits)
    {
        const int fd = ::open(chemin, O_PATH | O_CLOEXEC);
        if (fd < 0)
            return;
        permettre(fd, droits);
        ::close(fd);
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

void restreindreFichiers(int espace)
{
    const int abi = int(::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION));
    if (abi < 1)
        return; // a kernel without Landlock, or with Landlock turned off
    Regles regles(droitsGeres(abi));
    if (espace >= 0)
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
    // Anything not allowed ends the process: a helper that asks for it runs code that is not ours.
    Filtre() : m_contexte(seccomp_init(SCMP_ACT_KILL_PROCESS))
    {
        if (!m_contexte)
            refuse("seccomp", ENOMEM);
        // Every thread, a sanitizer's own included.
        verifier(seccomp_attr_set(m_contexte, SCMP_FLTATR_CTL_TSYNC, 1));
    }
    ~Filtre() { seccomp_release(m_contexte); }
    Filtre(const Filtre &) = delete;
    Filtre &operator=(const Filtre &) = delete;

    void permettre(std::initializer_list<const char *> appels)
    {
        for (const char *appel : appels)
            if (const int numero = seccomp_syscall_resolve_name(appel); numero != __NR_SCMP_ERROR)
                verifier(seccomp_rule_add(m_contexte, SCMP_ACT_ALLOW, numero, 0));
    }
    void permettreSi(const char *appel, std::initializer_list<scmp_arg_cmp> conditions)
    {
        const int numero = seccomp_syscall_resolve_name(appel);
        if (numero == __NR_SCMP_ERROR)
            return;
        verifier(seccomp_rule_add_array(m_contexte, SCMP_ACT_ALLOW, numero, unsigned(conditions.size()),
                                        conditions.begin()));
    }
    void repondre(const char *appel, int erreur)
    {
        if (const int numero = seccomp_syscall_resolve_name(appel); numero != __NR_SCMP_ERROR)
            verifier(seccomp_rule_add(m_contexte, SCMP_ACT_ERRNO(unsigned(erreur)), numero, 0));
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

// A descriptor argument compared on its 32 bits, whatever the rest of the register holds.
scmp_arg_cmp descripteur(unsigned argument, int fd)
{
    return {argument, SCMP_CMP_MASKED_EQ, 0xFFFFFFFFu, std::uint32_t(fd)};
}

constexpr std::uint64_t NouveauxEspaces = CLONE_NEWNS | CLONE_NEWCGROUP | CLONE_NEWUTS | CLONE_NEWIPC |
                                          CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWTIME;

// What every helper needs: its memory, its clock, its end, and its one socket to the caller.
void communs(Filtre &filtre)
{
    filtre.permettre({"read", "pread64", "close", "lseek", "brk", "munmap", "mremap", "madvise", "futex",
                      "exit", "exit_group", "rt_sigreturn", "rt_sigprocmask", "getpid", "gettid",
                      "clock_gettime", "sched_yield"});
    // Memory, never executable: no code comes into the process that was not loaded at its start.
    filtre.permettreSi("mmap", {{2, SCMP_CMP_MASKED_EQ, PROT_EXEC, 0}});
    filtre.permettreSi("mprotect", {{2, SCMP_CMP_MASKED_EQ, PROT_EXEC, 0}});
    filtre.permettreSi("sendmsg", {descripteur(0, CanalAuxiliaire)});
    filtre.permettreSi("recvmsg", {descripteur(0, CanalAuxiliaire)});
    // Standard error, where a sanitizer or the C++ runtime's last words go.
    filtre.permettreSi("write", {descripteur(0, STDERR_FILENO)});
    // abort(), which raises SIGABRT on its own thread.
    filtre.permettreSi("tgkill", {descripteur(0, ::getpid()), {2, SCMP_CMP_EQ, SIGABRT, 0}});
    // clone3 takes its flags in memory, where a filter cannot read them: libc then falls back to clone,
    // whose flags it can.
    filtre.repondre("clone3", ENOSYS);
}

// Threads, never a new process in other namespaces.
void fils(Filtre &filtre)
{
    filtre.permettreSi("clone", {{0, SCMP_CMP_MASKED_EQ, NouveauxEspaces, 0}});
    filtre.permettre({"set_robust_list", "rseq"});
}

// What the sanitizers' runtime does behind the program's back: its own threads, reading /proc and the
// binaries (read-only) to report, stopping the threads through ptrace to look for leaks at exit.
void sanitiseur(Filtre &filtre)
{
    fils(filtre);
    filtre.permettre({"readlink",    "readlinkat",
                      "getdents",    "getdents64",
                      "newfstatat",  "fstat",
                      "stat",        "lstat",
                      "sigaltstack", "rt_sigaction",
                      "prctl",       "ptrace",
                      "wait4",       "sched_getaffinity",
                      "prlimit64",   "getrlimit",
                      "nanosleep",   "clock_nanosleep",
                      "getppid",     "kill",
                      "tgkill",      "pipe2",
                      "getrandom",   "write",
                      "pwrite64"});
    constexpr std::uint64_t Ecrire = O_ACCMODE | O_CREAT | O_TRUNC;
    filtre.permettreSi("openat", {{2, SCMP_CMP_MASKED_EQ, Ecrire, O_RDONLY}});
    filtre.permettreSi("open", {{1, SCMP_CMP_MASKED_EQ, Ecrire, O_RDONLY}});
}

void filtrer(RoleAuxiliaire role)
{
    Filtre filtre;
    communs(filtre);
    switch (role) {
    case RoleAuxiliaire::Decodage:
        // Pictures read, rows written where they go, one thread per picture.
        fils(filtre);
        filtre.permettre({"pwrite64", "pwritev"});
        break;
    case RoleAuxiliaire::Desarchivage:
        // Names only below the folders it holds (a descriptor, never the current folder's AT_FDCWD: the
        // register holds a non-negative int, nothing above); an absolute name is Landlock's to refuse.
        for (const char *appel : {"openat", "mkdirat", "unlinkat", "newfstatat"})
            filtre.permettreSi(appel, {{0, SCMP_CMP_LT, 0x80000000u, 0}});
        filtre.permettre({"pwrite64", "ftruncate", "getdents64", "fstatfs", "fcntl", "fstat"});
        break;
    }
    if (SousSanitiseur)
        sanitiseur(filtre);
    filtre.charger();
}

} // namespace

void confiner(RoleAuxiliaire role, int espace)
{
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        refuse("no_new_privs", errno);
    restreindreFichiers(role == RoleAuxiliaire::Desarchivage ? espace : -1);
    filtrer(role);
}
