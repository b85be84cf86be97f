#include "ExtractionIsolee.h"

#include "Descripteur.h"
#include "Sanitiseur.h"
#include "auxiliaires/Auxiliaire.h"
#include "erreurs/CausesSysteme.h"
#include "fichiers/NomsLocaux.h"
#include "fichiers/SuppressionArbre.h"

#include <QDeadlineTimer>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

extern char **environ;

namespace {

const QString NomAuxiliaire = QStringLiteral("passerel-desarchiveur");

// The names directly in the destination, to tell afterwards what a stopped helper left there.
QSet<QByteArray> nomsPresents(int dossier)
{
    QSet<QByteArray> noms;
    DIR *flux = ::fdopendir(::fcntl(dossier, F_DUPFD_CLOEXEC, 0));
    if (!flux)
        return noms;
    // The copy shares the folder's reading position, left at its end by the last listing.
    ::rewinddir(flux);
    while (const dirent *entree = ::readdir(flux))
        noms.insert(QByteArray(entree->d_name));
    ::closedir(flux);
    return noms;
}

void retirerNouveaux(int dossier, const QSet<QByteArray> &avant)
{
    for (const QByteArray &nom : nomsPresents(dossier))
        if (!avant.contains(nom))
            supprimerArbre(dossier, nom);
}

// The helper's environment: the caller's, plus the sanitizer's memory bound in sanitizer builds.
std::vector<QByteArray> environnement(const Limites &limites)
{
    std::vector<QByteArray> variables;
    QByteArray optionsAsan = "ASAN_OPTIONS=";
    for (char **variable = environ; *variable; ++variable) {
        if (SousSanitiseur && std::strncmp(*variable, "ASAN_OPTIONS=", 13) == 0)
            optionsAsan = QByteArray(*variable) + ':';
        else
            variables.emplace_back(*variable);
    }
    if (SousSanitiseur)
        variables.push_back(optionsAsan + "hard_rss_limit_mb=" +
                            QByteArray::number(std::max<qint64>(limites.memoire >> 20, 1)));
    return variables;
}

std::vector<char *> pointeurs(std::vector<QByteArray> &textes)
{
    std::vector<char *> liste;
    for (QByteArray &texte : textes)
        liste.push_back(texte.data());
    liste.push_back(nullptr);
    return liste;
}

// Nanoseconds of processor time of a process, by its clock.
qint64 tempsCalcul(clockid_t horloge)
{
    timespec temps{};
    if (::clock_gettime(horloge, &temps) != 0)
        return 0;
    return qint64(temps.tv_sec) * 1000000000 + temps.tv_nsec;
}

qint64 nanosecondes(std::chrono::milliseconds duree)
{
    return std::chrono::nanoseconds(duree).count();
}

// Why the wait for the helper ended.
enum class Fin
{
    Repondu,   // it closed its output
    Calcul,    // past its processor time
    Attente,   // past the wall-clock bound: it hangs
    Interrompu // the caller asked to stop
};

class Auxiliaire
{
public:
    Auxiliaire(const DemandeExtraction &demande, const Limites &limites)
    {
        const QString programme = cheminProgrammeAuxiliaire(NomAuxiliaire);
        std::vector<QByteArray> arguments{
            octetsDuNom(programme), octetsDuNom(demande.archive), octetsDuNom(demande.destination),
            demande.filtre.toUtf8(), demande.remplacer ? "1" : "0", QByteArray::number(limites.octets),
            QByteArray::number(limites.entrees), QByteArray::number(limites.memoire),
            // Its own bound on processor time, a second past the one watched here, and its parent.
            QByteArray::number(std::chrono::ceil<std::chrono::seconds>(limites.duree).count() + 1),
            QByteArray::number(::getpid())};
        std::vector<QByteArray> variables = environnement(limites);
        int tube[2];
        if (::pipe2(tube, O_CLOEXEC) != 0)
            indisponible(programme, errno);
        m_sortie = Descripteur(tube[0]);
        const Descripteur ecriture(tube[1]);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, ecriture.fd(), STDOUT_FILENO);
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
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
        if (echec != 0) {
            m_pid = 0;
            indisponible(programme, echec);
        }
    }
    ~Auxiliaire()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            attendre();
        }
    }
    Auxiliaire(const Auxiliaire &) = delete;
    Auxiliaire &operator=(const Auxiliaire &) = delete;

    // Everything the helper writes until it closes its output, passes a bound or the caller stops it.
    Fin lire(const Limites &limites)
    {
        const QDeadlineTimer echeance(limites.attente);
        clockid_t horloge;
        const bool mesurable = ::clock_getcpuclockid(m_pid, &horloge) == 0;
        const qint64 budget = nanosecondes(limites.duree);
        char tampon[64 * 1024];
        while (true) {
            const qint64 consomme = mesurable ? tempsCalcul(horloge) : 0;
            if (consomme >= budget)
                return Fin::Calcul;
            if (echeance.hasExpired())
                return Fin::Attente;
            // One thread cannot spend its processor time faster than the clock runs: no need to look
            // again before what is left of it could be spent.
            const qint64 delai =
                std::min<qint64>(echeance.remainingTime(), (budget - consomme) / 1000000 + 1);
            pollfd attentes[2] = {{m_sortie.fd(), POLLIN, 0}, {limites.arret, POLLIN, 0}};
            const int pret = ::poll(attentes, limites.arret >= 0 ? 2 : 1, int(delai));
            if (pret <= 0)
                continue;
            if (limites.arret >= 0 && attentes[1].revents != 0)
                return Fin::Interrompu;
            const ssize_t lus = ::read(m_sortie.fd(), tampon, sizeof tampon);
            if (lus < 0 && errno == EINTR)
                continue;
            if (lus <= 0)
                return Fin::Repondu;
            m_reponse.append(tampon, lus);
        }
    }

    // How the helper ended, once it has; it is stopped first when `arreter`.
    int terminer(bool arreter)
    {
        if (arreter)
            ::kill(m_pid, SIGKILL);
        return attendre();
    }

    const QByteArray &reponse() const { return m_reponse; }

private:
    [[noreturn]] static void indisponible(const QString &programme, int cause)
    {
        throw Erreur(Echec::ExtracteurIndisponible,
                     citer(programme) + QStringLiteral(" : ") + causeSysteme(cause) + QLatin1Char('.'));
    }

    int attendre()
    {
        int statut = 0;
        while (::waitpid(m_pid, &statut, 0) < 0 && errno == EINTR) {
        }
        m_pid = 0;
        return statut;
    }

    pid_t m_pid = 0;
    Descripteur m_sortie;
    QByteArray m_reponse;
};

[[noreturn]] void horsBudget(const QString &pourquoi)
{
    throw Erreur(Echec::ExtractionHorsBudget, pourquoi);
}

[[noreturn]] void interrompu(const QString &pourquoi)
{
    throw Erreur(Echec::ExtractionInterrompue, pourquoi);
}

QString secondes(std::chrono::milliseconds duree)
{
    return QString::number(double(duree.count()) / 1000);
}

} // namespace

QStringList extraireIsolement(const DemandeExtraction &demande, const Limites &limites)
{
    const Descripteur destination(
        ::open(octetsDuNom(demande.destination).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const QSet<QByteArray> avant = destination.valide() ? nomsPresents(destination.fd()) : QSet<QByteArray>();

    Auxiliaire auxiliaire(demande, limites);
    const Fin fin = auxiliaire.lire(limites);
    const bool aTemps = fin == Fin::Repondu;
    const int statut = auxiliaire.terminer(!aTemps);
    // A whole answer counts whatever the exit code: a sanitizer build sets it after the answer when it
    // reports at exit.
    const QByteArray &reponse = auxiliaire.reponse();
    const qsizetype finLigne = reponse.indexOf('\n');
    const QList<QByteArray> entete = reponse.left(finLigne).split(' ');
    bool nombre = false, longueur = false;
    const int numero = entete.value(0).toInt(&nombre);
    const bool entiere = aTemps && WIFEXITED(statut) && finLigne > 0 && nombre &&
                         entete.value(1).toLongLong(&longueur) == reponse.size() - finLigne - 1 && longueur;
    if (entiere) {
        const QString texte = QString::fromUtf8(reponse.mid(finLigne + 1));
        if (numero == 0)
            return texte.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        throw Erreur(numero, texte);
    }

    // Stopped halfway: it could not take back what it wrote.
    if (destination.valide())
        retirerNouveaux(destination.fd(), avant);
    const QString calcul =
        QStringLiteral("Elle a demandé plus de %1 s de calcul.").arg(secondes(limites.duree));
    switch (fin) {
    case Fin::Repondu:
        break;
    case Fin::Calcul:
        horsBudget(calcul);
    case Fin::Attente:
        horsBudget(QStringLiteral("Elle n'a pas fini en %1 s.").arg(secondes(limites.attente)));
    case Fin::Interrompu:
        interrompu(QStringLiteral("L'extraction a été interrompue."));
    }
    if (WIFSIGNALED(statut)) {
        const int signal = WTERMSIG(statut);
        if (signal == SIGXCPU)
            horsBudget(calcul);
        if (signal == SIGXFSZ)
            throw Erreur(Echec::ArchiveTropVolumineuse,
                         QStringLiteral("Un de ses fichiers dépasse %1 octets.").arg(limites.octets));
        const char *abrege = ::sigabbrev_np(signal);
        interrompu(QStringLiteral("Il a été arrêté par le signal %1 (SIG%2).")
                       .arg(signal)
                       .arg(QString::fromLatin1(abrege ? abrege : "?")));
    }
    // The sanitizer ends a helper past its memory bound with an exit code, and no answer.
    if (SousSanitiseur)
        horsBudget(QStringLiteral("Le programme d'extraction s'est arrêté sans réponse (code %1).")
                       .arg(WEXITSTATUS(statut)));
    interrompu(QStringLiteral("Il s'est terminé sans réponse (code %1).").arg(WEXITSTATUS(statut)));
}
