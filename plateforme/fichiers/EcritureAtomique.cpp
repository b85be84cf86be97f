/*
 * Replaces a file's content in one step through FichierTemporaire, and opens sources for copying,
 * leaving the descriptor to the caller.
 */
#include "EcritureAtomique.h"

#include "FichierTemporaire.h"
#include "NomsLocaux.h"
#include "erreurs/Catalogue.h"
#include "erreurs/CausesSysteme.h"
#include "erreurs/Erreur.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int ouvrirSource(const QString &source)
{
    const int entree = ::open(octetsDuNom(source).constData(), O_RDONLY | O_CLOEXEC);
    if (entree < 0) {
        // A source that is missing is a file not found, as it always was, not a path.
        const int cause = errno;
        throw Erreur(cause == ENOENT ? Echec::FichierIntrouvable : echecDe(cause),
                     QStringLiteral("En lisant %1 : %2.").arg(citer(source), causeSysteme(cause)));
    }
    struct stat etat;
    // Checked on the descriptor rather than the name, so the file tested is the one returned; a
    // folder opens read-only too and is refused here.
    if (::fstat(entree, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(entree);
        throw Erreur(Echec::FichierIntrouvable,
                     QStringLiteral("%1 n'est pas un fichier ordinaire.").arg(citer(source)));
    }
    return entree;
}

void ecrireAtomiquement(const QString &chemin, const QByteArray &contenu)
{
    // A symbolic link is accepted here: the rename replaces the link itself, not the file it
    // points to.
    FichierTemporaire fichier(chemin);
    fichier.ecrireA(0, contenu.constData(), contenu.size());
    fichier.remplacer();
}
