#include "FichierTemporaire.h"

#include "Durabilite.h"
#include "NomsLocaux.h"
#include "NomsProvisoires.h"
#include "erreurs/Catalogue.h"
#include "erreurs/CausesSysteme.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Files without a name are named through /proc, which a sandbox may lack: then every file has a name.
bool anonymesPossibles()
{
    static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
    return proc;
}

// What a file system that cannot make a file without a name answers.
bool anonymeRefuse(int cause)
{
    return cause == EOPNOTSUPP || cause == EISDIR || cause == EINVAL;
}

} // namespace

bool nommerDescripteur(int fd, const QByteArray &nom)
{
    const QByteArray source = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, source.constData(), AT_FDCWD, nom.constData(), AT_SYMLINK_FOLLOW) == 0;
}

QByteArray nommerAcote(int fd, const QByteArray &cible)
{
    for (int essai = 0;; ++essai) {
        const QByteArray nom = nomProvisoire(cible);
        if (nommerDescripteur(fd, nom))
            return nom;
        if (errno != EEXIST || essai == 16)
            return {};
    }
}

Erreur erreurEcriture(int cause, const QString &chemin, const QByteArray &ou)
{
    const QString dossier = QFileInfo(ou.isEmpty() ? chemin : nomDepuisOctets(ou)).path();
    if (!estDossier(dossier))
        cause = ENOENT;
    else if (echecDe(cause) != Echec::DisquePlein && ::access(octetsDuNom(dossier).constData(), W_OK) != 0)
        cause = EACCES;
    return erreurSysteme(cause, QStringLiteral("En écrivant"), chemin);
}

void echouerEcriture(int cause, const QString &chemin, const QByteArray &ou)
{
    throw erreurEcriture(cause, chemin, ou);
}

[[noreturn]] void dossierIntrouvable(const QString &chemin)
{
    throw Erreur(Echec::CheminIntrouvable, QFileInfo(chemin).path());
}

std::optional<mode_t> verifierCible(const QString &chemin, bool lienRefuse)
{
    const QByteArray local = octetsDuNom(chemin);
    struct stat lien;
    if (::lstat(local.constData(), &lien) != 0) {
        if (errno != ENOENT)
            echouerEcriture(errno, chemin);
        return std::nullopt;
    }
    if (S_ISLNK(lien.st_mode) && lienRefuse)
        throw Erreur(Echec::PermissionRefusee,
                     QStringLiteral("%1 est un lien symbolique : il n'est pas remplacé.").arg(citer(chemin)));
    struct stat etat;
    const bool fichier = ::stat(local.constData(), &etat) == 0 && S_ISREG(etat.st_mode);
    if (!fichier || !(etat.st_mode & 0222) || ::access(local.constData(), W_OK) != 0)
        throw Erreur(Echec::PermissionRefusee,
                     QStringLiteral("%1 est protégé en écriture.").arg(citer(chemin)));
    return etat.st_mode & 07777;
}

FichierTemporaire::FichierTemporaire(const QString &cible, bool lienRefuse, qint64 taille,
                                     const QByteArray &ici)
    : m_cible(cible), m_cibleLocale(octetsDuNom(cible)), m_ici(ici)
{
    // A replaced file keeps its permissions; a new one gets the usual ones, less the umask. In a folder of
    // the caller's own, nothing can stand in the way but another file of the same name, which O_EXCL finds.
    const std::optional<mode_t> remplace = ici.isEmpty() ? verifierCible(cible, lienRefuse) : std::nullopt;
    m_remplace = remplace.has_value();
    m_mode = remplace.value_or(0666);
    const QByteArray place = ici.isEmpty() ? m_cibleLocale : ici;
    // A bare name is in the current folder.
    const qsizetype barre = place.lastIndexOf('/');
    const QByteArray dossier = barre < 0 ? QByteArrayLiteral(".") : place.left(std::max<qsizetype>(barre, 1));
    // In a folder of the caller's own, hidden and held, its name costs nothing and saves naming it at the
    // delivery: a file system that keeps files without a name on a list of its own (ext4) makes each
    // dearer.
    if (ici.isEmpty() && anonymesPossibles()) {
        m_fd = ::open(dossier.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, m_mode);
        if (m_fd < 0 && errno == ENOENT && !estDossier(QFileInfo(cible).path()))
            dossierIntrouvable(cible);
        if (m_fd < 0 && !anonymeRefuse(errno))
            echec(errno);
    }
    for (int essai = 0; m_fd < 0; ++essai) {
        m_nom = ici.isEmpty() ? nomProvisoire(m_cibleLocale) : ici;
        m_fd = ::open(m_nom.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, m_mode);
        const int cause = errno;
        if (m_fd < 0 && cause == ENOENT && !estDossier(QFileInfo(cible).path()))
            dossierIntrouvable(cible);
        if (m_fd < 0 && (cause != EEXIST || essai == 16 || !ici.isEmpty())) {
            m_nom.clear();
            echec(cause);
        }
    }
    struct stat etat;
    if (::fstat(m_fd, &etat) != 0 || (taille > 0 && ::ftruncate(m_fd, taille) != 0)) {
        const int cause = errno;
        ::close(std::exchange(m_fd, -1));
        if (!m_nom.isEmpty())
            ::unlink(m_nom.constData());
        echec(cause);
    }
    m_peripherique = etat.st_dev;
    m_inode = etat.st_ino;
}

FichierTemporaire::~FichierTemporaire()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_remis && !m_nom.isEmpty())
        ::unlink(m_nom.constData());
}

void FichierTemporaire::ecrireA(qint64 position, const char *octets, qint64 taille)
{
    while (taille > 0) {
        const ssize_t ecrits = ::pwrite(m_fd, octets, size_t(taille), position);
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits <= 0)
            echec(ecrits < 0 ? errno : EIO);
        octets += ecrits;
        taille -= ecrits;
        position += ecrits;
    }
}

// copy_file_range may refuse a pair of files (across file systems on older kernels, or on some file
// systems); sendfile takes any pair of regular files.
void FichierTemporaire::copier(int entree)
{
    constexpr size_t Bloc = size_t(1) << 30;
    bool plage = true;
    for (;;) {
        ssize_t copies;
        if (plage) {
            copies = ::copy_file_range(entree, nullptr, m_fd, nullptr, Bloc, 0);
            if (copies < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                plage = false;
                continue;
            }
        } else {
            copies = ::sendfile(m_fd, entree, nullptr, Bloc);
        }
        if (copies < 0 && errno == EINTR)
            continue;
        if (copies < 0)
            echec(errno);
        if (copies == 0)
            return;
    }
}

void FichierTemporaire::remplacer()
{
    fixerMode();
    if (::fdatasync(m_fd) != 0)
        echec(errno);
    // A name of its own for a moment: a rename alone replaces the target in one step.
    if (m_nom.isEmpty())
        nommerProvisoirement();
    fermer();
    if (::rename(m_nom.constData(), m_cibleLocale.constData()) != 0)
        echec(errno);
    m_remis = true;
}

int FichierTemporaire::remettre(bool garder)
{
    fixerMode();
    // Started now, the write-back runs while the other files are made; the delivery only waits for it.
    demarrerEcriture(m_fd);
    if (garder) {
        m_remis = true;
        return std::exchange(m_fd, -1);
    }
    if (m_nom.isEmpty())
        nommerProvisoirement();
    m_remis = true;
    fermer();
    return -1;
}

void FichierTemporaire::nommerProvisoirement()
{
    if (m_ici.isEmpty())
        m_nom = nommerAcote(m_fd, m_cibleLocale);
    else if (nommerDescripteur(m_fd, m_ici))
        m_nom = m_ici;
    if (m_nom.isEmpty())
        echec(errno);
}

// The umask may have narrowed the creation mode: a replaced file's permissions come back whole.
void FichierTemporaire::fixerMode()
{
    if (m_remplace && ::fchmod(m_fd, m_mode) != 0)
        echec(errno);
}

void FichierTemporaire::fermer()
{
    if (::close(std::exchange(m_fd, -1)) != 0)
        echec(errno);
}
