#include "DossierTemporaire.h"

#include "erreurs/CausesSysteme.h"
#include "fichiers/NomsLocaux.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool estPrive(const struct stat &etat)
{
    return S_ISDIR(etat.st_mode) && etat.st_uid == ::geteuid() && (etat.st_mode & 077) == 0;
}

// `nom` below the folder open on `parent`: a private folder of the user's, looked at through the
// descriptor that opened it, without following a link.
bool prive(int parent, const char *nom)
{
    const int fd = ::openat(parent, nom, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat etat = {};
    const bool oui = ::fstat(fd, &etat) == 0 && estPrive(etat);
    ::close(fd);
    return oui;
}

QByteArray dans(const QByteArray &dossier, const QByteArray &nom)
{
    return dossier.endsWith('/') ? dossier + nom : dossier + '/' + nom;
}

[[noreturn]] void refuser(int cause, const QString &action, const QByteArray &chemin)
{
    throw erreurSysteme(cause, action, nomDepuisOctets(chemin));
}

// A private folder of a random name made earlier by this user, the first by the order of the names.
QByteArray dejaFait(int parent, const QByteArray &prefixe)
{
    std::vector<QByteArray> noms;
    if (DIR *flux = ::fdopendir(::fcntl(parent, F_DUPFD_CLOEXEC, 0))) {
        while (const dirent *entree = ::readdir(flux)) {
            const QByteArray nom(entree->d_name);
            if (nom.size() == prefixe.size() + 6 && nom.startsWith(prefixe) && prive(parent, nom.constData()))
                noms.push_back(nom);
        }
        ::closedir(flux);
    }
    return noms.empty() ? QByteArray() : *std::min_element(noms.begin(), noms.end());
}

} // namespace

QString dossierTemporaire()
{
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty())
        base = "/tmp";
    base = octetsDuNom(cheminAbsolu(nomDepuisOctets(base)));
    const QString action = QStringLiteral("En ouvrant le dossier temporaire");
    // $TMPDIR itself may be a link: the user chose it.
    int parent = ::open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A sandbox shows the program its own /tmp, not the session's $TMPDIR (GNOME's thumbnailers, under
    // pam_tmpdir): a $TMPDIR that is not there falls back to /tmp, as mktemp and Python's tempfile do.
    if (parent < 0 && errno == ENOENT && base != "/tmp") {
        base = "/tmp";
        parent = ::open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (parent < 0)
        refuser(errno, action, base);
    struct stat etat = {};
    if (::fstat(parent, &etat) != 0) {
        const int cause = errno;
        ::close(parent);
        refuser(cause, action, base);
    }
    if (estPrive(etat)) {
        ::close(parent);
        return nomDepuisOctets(base);
    }
    const QByteArray nom = "passerel-" + QByteArray::number(::geteuid());
    if (::mkdirat(parent, nom.constData(), 0700) != 0 && errno != EEXIST) {
        const int cause = errno;
        ::close(parent);
        refuser(cause, QStringLiteral("En créant un dossier privé dans le dossier temporaire"), base);
    }
    QByteArray choisi = prive(parent, nom.constData()) ? nom : dejaFait(parent, nom + '-');
    ::close(parent);
    if (choisi.isEmpty()) {
        // Another user's, or a link: passed over, and never touched.
        QByteArray modele = dans(base, nom + "-XXXXXX");
        if (!::mkdtemp(modele.data()))
            refuser(errno, QStringLiteral("En créant un dossier privé dans le dossier temporaire"), base);
        return nomDepuisOctets(modele);
    }
    return nomDepuisOctets(dans(base, choisi));
}
