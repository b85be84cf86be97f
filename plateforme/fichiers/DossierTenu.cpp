#include "DossierTenu.h"

#include "NomsLocaux.h"
#include "SuppressionArbre.h"
#include "Verrou.h"
#include "erreurs/CausesSysteme.h"

#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

const char NomMarque[] = ".passerel-marque";

namespace {

int ouvrirDossier(int parent, const char *nom)
{
    return ::openat(parent, nom, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool memeObjet(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

constexpr char PrefixeTransit[] = ".passerel-transit.";

// A hidden name of ours beside `chemin` (a final "/" or not), for a folder on its way in or out.
QByteArray enTransit(QByteArray chemin)
{
    while (chemin.size() > 1 && chemin.endsWith('/'))
        chemin.chop(1);
    const qsizetype dossier = chemin.lastIndexOf('/') + 1;
    return chemin.left(dossier) + PrefixeTransit +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

bool poserMarque(int dossier)
{
    const int marque =
        ::openat(dossier, NomMarque, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (marque < 0)
        return false;
    ::close(marque);
    return true;
}

} // namespace

bool porteMarque(int dossier)
{
    struct stat etat = {};
    return ::fstatat(dossier, NomMarque, &etat, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(etat.st_mode) &&
           etat.st_uid == ::geteuid();
}

DossierTenu::~DossierTenu()
{
    retirer();
}

bool DossierTenu::creer(const QString &chemin, mode_t mode)
{
    retirer();
    const QByteArray nom = octetsDuNom(chemin);
    // Made under a hidden name of ours, then held, then marked, and only then named: a run killed on the
    // way leaves no folder under the name that is not plainly its own, only one of that hidden name. A
    // run taking back what killed runs left may remove it, empty and not yet held: then again.
    for (int essai = 0;; ++essai) {
        const QByteArray transit = enTransit(nom);
        if (::mkdir(transit.constData(), mode) != 0)
            return false;
        // The lock before the mark: a run looking for abandoned folders takes the lock first, and finds no
        // mark in a folder not yet held. It holds it only a moment: this one waits for it.
        const int verrou = ouvrirDossier(AT_FDCWD, transit.constData());
        if (verrou >= 0 && ::flock(verrou, LOCK_EX) == 0 && poserMarque(verrou) &&
            ::renameat2(AT_FDCWD, transit.constData(), AT_FDCWD, nom.constData(), RENAME_NOREPLACE) == 0) {
            m_chemin = chemin;
            m_verrou = verrou;
            return true;
        }
        const int erreur = errno;
        if (verrou >= 0) {
            ::unlinkat(verrou, NomMarque, 0);
            ::close(verrou);
        }
        ::rmdir(transit.constData());
        errno = erreur;
        if (erreur != ENOENT || essai == 8)
            return false;
    }
}

DossierTenu::Reprise DossierTenu::reprendre(const QString &chemin, std::chrono::milliseconds attente)
{
    retirer();
    const QByteArray nom = octetsDuNom(chemin);
    struct stat vu = {};
    if (::lstat(nom.constData(), &vu) != 0)
        return Reprise::Disparu;
    if (!S_ISDIR(vu.st_mode) || vu.st_uid != ::geteuid())
        return Reprise::Etranger;
    const int verrou = ouvrirDossier(AT_FDCWD, nom.constData());
    if (verrou < 0)
        return errno == ENOENT ? Reprise::Disparu : Reprise::Etranger;
    const int cause = verrouiller(verrou, attente);
    struct stat ouvert = {}, maintenant = {};
    Reprise reprise = Reprise::Reprise;
    if (cause == EWOULDBLOCK)
        reprise = Reprise::Occupe;
    else if (cause != 0)
        reprise = Reprise::Etranger;
    // Its run may have named it meanwhile: the lock then holds another folder.
    else if (::fstat(verrou, &ouvert) != 0 || ::lstat(nom.constData(), &maintenant) != 0 ||
             !memeObjet(ouvert, maintenant))
        reprise = Reprise::Disparu;
    else if (!porteMarque(verrou))
        reprise = Reprise::Etranger;
    if (reprise != Reprise::Reprise) {
        ::close(verrou);
        return reprise;
    }
    // Emptied but for the mark, which stays: the folder is still one a later run may take back.
    viderDossier(verrou, NomMarque);
    m_chemin = chemin;
    m_verrou = verrou;
    return Reprise::Reprise;
}

void DossierTenu::lacher()
{
    if (m_verrou < 0)
        return;
    ::unlinkat(m_verrou, NomMarque, 0);
    ::close(m_verrou);
    m_verrou = -1;
    m_chemin.clear();
}

void DossierTenu::retirer()
{
    if (m_verrou < 0)
        return;
    // Out of the way under a hidden name of ours first, so that a run killed while it empties it leaves
    // nothing under its name; then emptied through the descriptor that holds it, so that a run that failed
    // for want of descriptors still leaves nothing; and while still held: a run starting meanwhile must
    // not take it for abandoned half-way.
    const QByteArray nom = octetsDuNom(m_chemin);
    const QByteArray transit = enTransit(nom);
    const bool ecarte =
        ::renameat2(AT_FDCWD, nom.constData(), AT_FDCWD, transit.constData(), RENAME_NOREPLACE) == 0;
    viderDossier(m_verrou);
    ::rmdir(ecarte ? transit.constData() : nom.constData());
    ::close(m_verrou);
    m_verrou = -1;
    m_chemin.clear();
}

int retirerAbandonnes(const QString &dossier, const std::function<bool(QByteArrayView nom)> &desNotres)
{
    const int parent = ouvrirDossier(AT_FDCWD, octetsDuNom(dossier).constData());
    if (parent < 0)
        return 0;
    std::vector<QByteArray> candidats;
    if (DIR *flux = ::fdopendir(::fcntl(parent, F_DUPFD_CLOEXEC, 0))) {
        while (const dirent *entree = ::readdir(flux))
            if (desNotres(QByteArrayView(entree->d_name)) ||
                QByteArrayView(entree->d_name).startsWith(PrefixeTransit))
                candidats.emplace_back(entree->d_name);
        ::closedir(flux);
    }
    int retires = 0;
    for (const QByteArray &nom : candidats) {
        struct stat etat = {};
        if (::fstatat(parent, nom.constData(), &etat, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(etat.st_mode) ||
            etat.st_uid != ::geteuid())
            continue;
        const int verrou = ouvrirDossier(parent, nom.constData());
        if (verrou < 0)
            continue;
        struct stat ouvert = {};
        // Held by no one, still the folder looked at, and marked once held: the lock is kept until it is
        // gone, so that two runs never remove the same one.
        if (::fstat(verrou, &ouvert) == 0 && memeObjet(ouvert, etat) &&
            ::flock(verrou, LOCK_EX | LOCK_NB) == 0) {
            // One in transit that a killed run had not yet marked holds nothing.
            if (porteMarque(verrou) ? supprimerArbre(parent, nom)
                                    : nom.startsWith(PrefixeTransit) &&
                                          ::unlinkat(parent, nom.constData(), AT_REMOVEDIR) == 0)
                ++retires;
        }
        ::close(verrou);
    }
    ::close(parent);
    return retires;
}

Erreur refusDossierTravail(int cause, const QString &chemin)
{
    return erreurSysteme(cause, QStringLiteral("En créant le dossier de travail"), chemin);
}
