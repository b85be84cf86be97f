/*
 * Turns a failed system call into a thrown Refus, and opens a sub-folder relative to its parent's
 * descriptor, refusing links and non-folders through openat's flags.
 */
#include "Systeme.h"

#include "Refus.h"
#include "erreurs/CauseEnFrancais.h"
#include "erreurs/Citation.h"

#include <fcntl.h>

void echecSysteme(const std::string &chemin, int cause)
{
    throw Refus(Echec::EcritureArchiveImpossible,
                citerEnOctets(chemin) + " : " + causeEnFrancais(cause) + '.');
}

Descripteur ouvrirSousDossier(int parent, const std::string &nom)
{
    return Descripteur(::openat(parent, nom.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}
