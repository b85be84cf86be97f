#include "DossierTenu.h"

#include "NomsLocaux.h"
#include "SuppressionArbre.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// The mode of a held folder. Until its lock is taken a new folder has another one, so that a run taking
// back abandoned folders never sees one that is being made.
constexpr mode_t ModeTenu = S_IRWXU;
constexpr mode_t ModeEnCreation = S_IRUSR | S_IXUSR;

int ouvrirDossier(int parent, const char *nom)
{
    return ::openat(parent, nom, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool memeObjet(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

DossierTenu::~DossierTenu()
{
    retirer();
}

bool DossierTenu::creer(const QString &chemin)
{
    retirer();
    const QByteArray nom = octetsDuNom(chemin);
    if (::mkdir(nom.constData(), ModeEnCreation) != 0)
        return false;
    const int verrou = ouvrirDossier(AT_FDCWD, nom.constData());
    if (verrou < 0 || ::flock(verrou, LOCK_EX | LOCK_NB) != 0 || ::fchmod(verrou, ModeTenu) != 0) {
        const int erreur = errno;
        if (verrou >= 0)
            ::close(verrou);
        ::rmdir(nom.constData());
        errno = erreur;
        return false;
    }
    m_chemin = chemin;
    m_verrou = verrou;
    return true;
}

void DossierTenu::retirer()
{
    if (m_verrou < 0)
        return;
    // Emptied through the descriptor that holds it, so that a run that failed for want of descriptors
    // still leaves nothing; and while still held: a run starting meanwhile must not take it for abandoned
    // half-way.
    viderDossier(m_verrou);
    ::rmdir(octetsDuNom(m_chemin).constData());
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
            if (desNotres(QByteArrayView(entree->d_name)))
                candidats.emplace_back(entree->d_name);
        ::closedir(flux);
    }
    int retires = 0;
    for (const QByteArray &nom : candidats) {
        struct stat etat = {};
        if (::fstatat(parent, nom.constData(), &etat, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(etat.st_mode) ||
            etat.st_uid != ::geteuid() || (etat.st_mode & 07777) != ModeTenu)
            continue;
        const int verrou = ouvrirDossier(parent, nom.constData());
        if (verrou < 0)
            continue;
        struct stat ouvert = {};
        // Held by no one, and still the folder looked at: the lock is kept until it is gone, so that two
        // runs never remove the same one.
        if (::fstat(verrou, &ouvert) == 0 && memeObjet(ouvert, etat) &&
            ::flock(verrou, LOCK_EX | LOCK_NB) == 0 && supprimerArbre(parent, nom))
            ++retires;
        ::close(verrou);
    }
    ::close(parent);
    return retires;
}
