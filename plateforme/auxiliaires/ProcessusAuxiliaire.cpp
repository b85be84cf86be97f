/*
 * Spawns a helper process, exchanges packets with it over a socket pair, then collects its exit
 * status. The constructor starts the program and sends the opening message at once, since
 * commencerAuxiliaire() on the other side reads it before anything else. The caller then
 * alternates envoyer() and attendre(), which reports why it stopped waiting but ends nothing
 * itself. Stopping the process belongs to terminer(), called directly or by the destructor.
 * m_canal at -1 and m_pid at 0 mark what is already released, so a repeated end is harmless.
 */
#include "ProcessusAuxiliaire.h"

#include "auxiliaires/Auxiliaire.h"
#include "confinement/Sanitiseur.h"
#include "erreurs/CausesSysteme.h"
#include "fichiers/NomsLocaux.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// Nothing of the caller's environment reaches a helper but, in sanitizer builds, the runtime's options,
// its resident-memory bound, twice the budget, added to those of AddressSanitizer.
std::vector<QByteArray> environnement(const BudgetAuxiliaire &budget)
{
    // Left empty outside sanitizer builds: the helper then starts with no variable at all.
    std::vector<QByteArray> variables;
    if (!SousSanitiseur)
        return variables;
    QByteArray optionsAsan = "ASAN_OPTIONS=";
    for (char **variable = environ; *variable; ++variable) {
        // The caller's options come first and the memory bound is appended after the colon, so
        // that the bound wins if both set it. A shift by 19 instead of 20 turns bytes into twice
        // the mebibytes: 400 MiB gives 800. At least 1 is written because 0 would mean no limit.
        if (std::strncmp(*variable, "ASAN_OPTIONS=", 13) == 0)
            optionsAsan = QByteArray(*variable) + ':';
        else if (std::strncmp(*variable, "UBSAN_OPTIONS=", 14) == 0 ||
                 std::strncmp(*variable, "LSAN_OPTIONS=", 13) == 0)
            variables.emplace_back(*variable);
    }
    // Its shadow memory and the quarantine of what was freed count in the resident memory it bounds.
    variables.push_back(optionsAsan +
                        "hard_rss_limit_mb=" + QByteArray::number(std::max<qint64>(budget.memoire >> 19, 1)));
    return variables;
}

// Builds the null-terminated array that posix_spawn expects. The pointers lead into the texts
// themselves, so the vector must stay alive and unchanged while the list is used.
std::vector<char *> pointeurs(std::vector<QByteArray> &textes)
{
    std::vector<char *> liste;
    for (QByteArray &texte : textes)
        liste.push_back(texte.data());
    liste.push_back(nullptr);
    return liste;
}

[[noreturn]] void indisponible(Echec echec, const QString &programme, int cause)
{
    throw Erreur(echec, citer(programme) + QStringLiteral(" : ") + causeSysteme(cause) + QLatin1Char('.'));
}

// A stop asked from a signal handler wakes nothing: it is looked at this often.
constexpr std::chrono::milliseconds Regard{100};

} // namespace

ProcessusAuxiliaire::ProcessusAuxiliaire(const QString &nom, std::uint16_t version,
                                         std::uint16_t genreOuverture, const BudgetAuxiliaire &budget,
                                         Echec echecDemarrage)
    : m_programme(cheminProgrammeAuxiliaire(nom)), m_version(version)
{
    int paire[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, paire) != 0)
        indisponible(echecDemarrage, m_programme, errno);
    m_canal = paire[0];
    // The helper's end, closed on this side once the spawn is done: a copy kept open here would
    // hide the helper's death, as the socket would never report its end.
    const int sienne = paire[1];

    std::vector<QByteArray> arguments{octetsDuNom(m_programme)};
    std::vector<QByteArray> variables = environnement(budget);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The copy made by dup2 loses the close-on-exec flag, so it survives into the helper. It must
    // come before the next action, which closes every descriptor from CanalAuxiliaire + 1 up, the
    // original included.
    posix_spawn_file_actions_adddup2(&actions, sienne, CanalAuxiliaire);
    posix_spawn_file_actions_addclosefrom_np(&actions, CanalAuxiliaire + 1);
    // The caller's blocked or ignored signals are none of the helper's business.
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    sigset_t aucun, tous;
    sigemptyset(&aucun);
    sigfillset(&tous);
    posix_spawnattr_setsigmask(&attributs, &aucun);
    posix_spawnattr_setsigdefault(&attributs, &tous);
    posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int echec = ::posix_spawn(&m_pid, arguments.front().constData(), &actions, &attributs,
                                    pointeurs(arguments).data(), pointeurs(variables).data());
    posix_spawnattr_destroy(&attributs);
    posix_spawn_file_actions_destroy(&actions);
    ::close(sienne);
    // posix_spawn returns its error rather than setting errno. The destructor does not run when a
    // constructor throws, so the remaining socket is closed by hand here.
    if (echec != 0) {
        m_pid = 0;
        ::close(m_canal);
        indisponible(echecDemarrage, m_programme, echec);
    }
    // The helper compares this process number with its own getppid() to detect a caller already
    // gone. The result of the sending is not looked at: a helper that died early shows up as Fin
    // in the first attendre().
    Trame ouverture(version, genreOuverture);
    ouverture.ajouter(OuvertureAuxiliaire{::getpid(), budget});
    envoyer(ouverture);
}

ProcessusAuxiliaire::~ProcessusAuxiliaire()
{
    terminer(std::chrono::milliseconds(0));
}

bool ProcessusAuxiliaire::envoyer(const Trame &trame, const int *fds, int nombre)
{
    return m_canal >= 0 && envoyerTrame(m_canal, trame, fds, nombre) == 0;
}

ProcessusAuxiliaire::Issue ProcessusAuxiliaire::attendre(TrameLue &trame, DescripteursRecus &fds,
                                                         std::chrono::milliseconds silence,
                                                         const std::function<bool()> &arret, int arretFd,
                                                         std::chrono::milliseconds calcul)
{
    // One deadline covers the whole call, however many times the loop wakes; the next call starts
    // a new one.
    const QDeadlineTimer echeance(silence);
    clockid_t horloge;
    const bool mesure = calcul.count() > 0 && ::clock_getcpuclockid(m_pid, &horloge) == 0;
    const qint64 budget = std::chrono::nanoseconds(calcul).count();
    while (true) {
        if (arret && arret())
            return Issue::Interrompu;
        if (echeance.hasExpired())
            return Issue::Silence;
        // Without `arret` nothing needs a regular look, and the cap only keeps the value within
        // the int that poll takes.
        qint64 delai = std::min<qint64>(echeance.remainingTime(), arret ? Regard.count() : INT32_MAX);
        if (mesure) {
            timespec temps{};
            // With `calcul` at 2000 ms and 1500 ms consumed, the wait is at most 501 ms. The added
            // millisecond keeps a remainder below 1 ms from becoming a wait of 0, which would
            // spin.
            const qint64 consomme =
                ::clock_gettime(horloge, &temps) == 0 ? qint64(temps.tv_sec) * 1000000000 + temps.tv_nsec : 0;
            if (consomme >= budget)
                return Issue::Calcul;
            // One thread cannot spend its processor time faster than the clock runs: no need to look
            // again before what is left of it could be spent.
            delai = std::min<qint64>(delai, (budget - consomme) / 1000000 + 1);
        }
        pollfd attentes[2] = {{m_canal, POLLIN, 0}, {arretFd, POLLIN, 0}};
        const int pret = ::poll(attentes, arretFd >= 0 ? 2 : 1, int(delai));
        // Timeout or interrupted call: the checks at the top of the loop decide what it means.
        if (pret <= 0)
            continue;
        // Tested before the socket, so a stop wins over a message that arrived at the same moment.
        // Any event counts, including the hang-up of a closed pipe.
        if (arretFd >= 0 && attentes[1].revents != 0)
            return Issue::Interrompu;
        const int recu = recevoirTrame(m_canal, trame, fds);
        if (recu < 0 && errno == EINTR)
            continue;
        if (recu <= 0 || !trame.valide(m_version))
            return Issue::Fin;
        return Issue::Trame;
    }
}

int ProcessusAuxiliaire::terminer(std::chrono::milliseconds delai)
{
    if (m_canal >= 0) {
        ::close(m_canal);
        m_canal = -1;
    }
    // Already collected, or never started. Going on with 0 would aim kill and waitpid at the whole
    // process group.
    if (m_pid <= 0)
        return m_statut;
    // A helper done with its job ends once its socket closes: it is given that long, then stopped.
    const int fin = int(::syscall(SYS_pidfd_open, m_pid, 0));
    // Where the kernel gives no pidfd, the grace period is skipped and the helper is stopped at
    // once unless it has already ended.
    if (fin >= 0) {
        pollfd attente{fin, POLLIN, 0};
        while (delai.count() > 0 && ::poll(&attente, 1, int(delai.count())) < 0 && errno == EINTR) {
        }
        ::close(fin);
    }
    int statut = 0;
    // A helper that ended by itself keeps its own status; otherwise the status tells of SIGKILL.
    // Until it is waited for, its number cannot pass to another process, so the signal cannot go
    // astray.
    if (::waitpid(m_pid, &statut, WNOHANG) != m_pid) {
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, &statut, 0) < 0 && errno == EINTR) {
        }
    }
    m_statut = statut;
    // Once collected, the number may be reused by the system and must not be signalled again.
    m_pid = 0;
    return m_statut;
}
