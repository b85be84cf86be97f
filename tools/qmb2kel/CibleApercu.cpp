#include "CibleApercu.h"

#include "erreurs/Catalogue.h"
#include "erreurs/CausesSysteme.h"
#include "erreurs/Erreur.h"
#include "fichiers/EcritureAtomique.h"
#include "fichiers/EcritureEntiere.h"
#include "fichiers/NomsLocaux.h"

#include <QFile>
#include <QScopeGuard>
#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A PNG file whose chunks before the image data hold our mark.
bool apercuDeQmb2kel(const QString &chemin)
{
    QFile fichier;
    const int fd = ::open(octetsDuNom(chemin).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !fichier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    const QByteArray octets = fichier.read(qint64(64) << 10);
    if (!octets.startsWith("\x89PNG\r\n\x1a\n"))
        return false;
    // A tEXt chunk holds key, NUL, value. The whole content must be equal, 8 + 1 + 7 = 16 bytes
    // here, so a longer value does not count as the mark.
    const QByteArray marque = QByteArray(CleApercu) + '\0' + ValeurApercu;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, hence data at
    // +8 and a step of 12 + length. The first one starts after the 8-byte signature; with its 13
    // bytes of data, the next is at 8 + 12 + 13 = 33.
    for (qsizetype position = 8; position + 8 <= octets.size();) {
        const quint32 longueur = qFromBigEndian<quint32>(octets.constData() + position);
        const QByteArray type = octets.mid(position + 4, 4);
        if (type == "IDAT" || type == "IEND" || longueur > quint32(octets.size()))
            return false;
        if (type == "tEXt" && octets.mid(position + 8, longueur) == marque)
            return true;
        position += 12 + qsizetype(longueur);
    }
    return false;
}

// False when the name is not a plain file of one name, which the caller then replaces whole.
bool ecrireSurPlace(const QString &png, const QByteArray &octets)
{
    const QByteArray nom = octetsDuNom(png);
    struct stat avant;
    if (::lstat(nom.constData(), &avant) != 0 || !S_ISREG(avant.st_mode) || avant.st_nlink != 1)
        return false;
    // Non-blocking, should a pipe take the name meanwhile: it is then turned down by its type.
    const int fd = ::open(nom.constData(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw erreurSysteme(errno, QStringLiteral("En ouvrant"), png);
    auto fermer = qScopeGuard([fd] { ::close(fd); });
    struct stat ouvert;
    if (::fstat(fd, &ouvert) != 0 || !S_ISREG(ouvert.st_mode) || ouvert.st_dev != avant.st_dev ||
        ouvert.st_ino != avant.st_ino)
        return false;
    const int cause =
        ::ftruncate(fd, 0) == 0 ? ecrireEntier(fd, octets.constData(), size_t(octets.size())) : errno;
    if (cause != 0) {
        // Half a picture would be read as a picture; an empty file is turned down. The first refusal is
        // the one told.
        [[maybe_unused]] const int vide = ::ftruncate(fd, 0);
        throw erreurSysteme(cause, QStringLiteral("En écrivant"), png);
    }
    fermer.dismiss();
    if (::close(fd) != 0 && errno != EINTR)
        throw erreurSysteme(errno, QStringLiteral("En écrivant"), png);
    return true;
}

} // namespace

void ecrireApercu(const QString &png, const QByteArray &octets, bool forcer)
{
    if (png == QStringLiteral("-")) {
        if (const int cause = ecrireEntier(STDOUT_FILENO, octets.constData(), size_t(octets.size())))
            throw Erreur(echecDe(cause),
                         QStringLiteral("L'aperçu ne peut pas être écrit sur la sortie standard : %1.")
                             .arg(causeSysteme(cause)));
        return;
    }
    if (forcer && ecrireSurPlace(png, octets))
        return;
    // By the name's bytes, as every file the user names.
    ecrireAtomiquement(png, octets);
}

void verifierCibleApercu(const QString &fichierQmb, const QString &png, bool forcer)
{
    struct stat menu, cible;
    if (::stat(octetsDuNom(png).constData(), &cible) != 0)
        return;
    // Device and inode together identify a file whatever its name. `forcer` is not consulted here,
    // so -f does not lift this refusal.
    if (::stat(octetsDuNom(fichierQmb).constData(), &menu) == 0 && menu.st_dev == cible.st_dev &&
        menu.st_ino == cible.st_ino)
        throw Erreur(Echec::AccesChemin, QStringLiteral("L'aperçu %1 serait écrit sur le menu %2 lui-même.")
                                             .arg(citer(png), citer(fichierQmb)));
    if (!forcer && !apercuDeQmb2kel(png))
        throw Erreur(
            Echec::AccesChemin,
            QStringLiteral("%1 existe et n'est pas un aperçu de qmb2kel : il n'est remplacé qu'avec -f.")
                .arg(citer(png)));
}
