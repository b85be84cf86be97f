#include "Systeme.h"

#include "NomEntree.h"
#include "erreurs/CausesSysteme.h"

#include <cerrno>
#include <fcntl.h>

void echecSysteme(const QString &chemin, int cause)
{
    throw Erreur(Echec::EcritureArchiveImpossible,
                 citer(chemin) + QStringLiteral(" : ") + causeSysteme(cause) + QLatin1Char('.'));
}

Descripteur ouvrirSousDossier(int parent, const QString &nom)
{
    return Descripteur(
        ::openat(parent, nomSurDisque(nom).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}
