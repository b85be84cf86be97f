// Livraison: each file takes its name at the delivery, over an earlier file by exchange, or is taken back.

#include "FichierTemporaire.h"
#include "Livraison.h"
#include "NomsLocaux.h"
#include "NomsProvisoires.h"

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool sansOptionsDeRenommage(int cause)
{
    return cause == EINVAL || cause == ENOSYS || cause == EOPNOTSUPP;
}

} // namespace

// Onto a free name as it is; onto an earlier file by exchanging the two, so that the earlier one waits under
// a hidden name until the delivery is over. A file system that knows neither moves it aside first.
std::optional<Erreur> Livraison::nommer(Entree &entree)
{
    const QByteArray cible = octetsDuNom(entree.cible);
    if (entree.temporaire.isEmpty()) {
        // Without a name until now: linked onto a free name, which fails, as a rename that replaces
        // nothing would, when the name is taken.
        if (nommerDescripteur(entree.fd, cible)) {
            entree.nomme = true;
            return std::nullopt;
        }
        if (errno != EEXIST)
            return erreurEcriture(errno, entree.cible);
        // An earlier file there: a name of its own first, to be exchanged with it.
        entree.temporaire = nommerAcote(entree.fd, cible);
        if (entree.temporaire.isEmpty())
            return erreurEcriture(errno, entree.cible);
    }
    const char *temporaire = entree.temporaire.constData();
    int cause = 0;
    if (::renameat2(AT_FDCWD, temporaire, AT_FDCWD, cible.constData(), RENAME_NOREPLACE) == 0) {
        entree.nomme = true;
        entree.temporaire.clear();
        return std::nullopt;
    }
    cause = errno;
    if (sansOptionsDeRenommage(cause)) {
        struct stat etat;
        if (::lstat(cible.constData(), &etat) != 0 && errno == ENOENT) {
            if (::rename(temporaire, cible.constData()) != 0)
                return erreurEcriture(errno, entree.cible);
            entree.nomme = true;
            entree.temporaire.clear();
            return std::nullopt;
        }
    } else if (cause != EEXIST) {
        return erreurEcriture(cause, entree.cible);
    }
    if (::renameat2(AT_FDCWD, temporaire, AT_FDCWD, cible.constData(), RENAME_EXCHANGE) == 0) {
        entree.nomme = entree.remplace = true;
        return std::nullopt;
    }
    if (!sansOptionsDeRenommage(errno))
        return erreurEcriture(errno, entree.cible);
    const QByteArray aCote = nomProvisoire(cible);
    if (::rename(cible.constData(), aCote.constData()) != 0)
        return erreurEcriture(errno, entree.cible);
    if (::rename(temporaire, cible.constData()) != 0) {
        cause = errno;
        ::rename(aCote.constData(), cible.constData());
        return erreurEcriture(cause, entree.cible);
    }
    entree.temporaire = aCote;
    entree.nomme = entree.remplace = true;
    return std::nullopt;
}

void Livraison::defaire(Entree &entree)
{
    if (entree.abandonne)
        return;
    const QByteArray cible = octetsDuNom(entree.cible);
    if (!entree.nomme) {
        // Kept when the run's failures leave what was written, as long as it takes no other file's place.
        if (m_siEchec == SiEchec::GarderNouveaux && entree.complet && !entree.projet &&
            (entree.temporaire.isEmpty() ? entree.fd >= 0 && nommerDescripteur(entree.fd, cible)
                                         : ::renameat2(AT_FDCWD, entree.temporaire.constData(), AT_FDCWD,
                                                       cible.constData(), RENAME_NOREPLACE) == 0))
            return;
        // Without a name, it goes with its descriptor.
        if (!entree.temporaire.isEmpty())
            ::unlink(entree.temporaire.constData());
        return;
    }
    if (m_siEchec == SiEchec::GarderNouveaux && !entree.remplace && !entree.projet)
        return;
    // The name is taken back only while it still holds this run's file: another program may have put its
    // own there since.
    struct stat etat;
    const bool notre = ::lstat(cible.constData(), &etat) == 0 && etat.st_dev == entree.peripherique &&
                       etat.st_ino == entree.inode;
    if (entree.remplace && notre)
        ::rename(entree.temporaire.constData(), cible.constData());
    else if (entree.remplace)
        ::unlink(entree.temporaire.constData());
    else if (notre)
        ::unlink(cible.constData());
}
