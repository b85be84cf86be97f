/*
 * Decides whether a preview may be written at a given path; returning without an exception means
 * yes. The target is compared with the menu first, and only then searched for the mark of an
 * earlier preview.
 */
#include "CibleApercu.h"

#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"
#include "fichiers/NomsLocaux.h"

#include <QFile>
#include <QtEndian>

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

} // namespace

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
