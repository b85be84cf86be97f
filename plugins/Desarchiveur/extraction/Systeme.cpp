#include "Systeme.h"

#include "NomEntree.h"
#include "erreurs/Erreur.h"

#include <cerrno>
#include <fcntl.h>

QString causeSysteme(int numero)
{
    switch (numero) {
    case ENOSPC:
        return QStringLiteral("le disque est plein");
    case EDQUOT:
        return QStringLiteral("le quota de disque est atteint");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission refusée");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case ENAMETOOLONG:
        return QStringLiteral("le nom est trop long");
    case ELOOP:
        return QStringLiteral("c'est un lien symbolique");
    case ENOTDIR:
        return QStringLiteral("ce n'est pas un dossier");
    case EEXIST:
        return QStringLiteral("il existe déjà");
    case ENOENT:
        return QStringLiteral("il est introuvable");
    case EIO:
        return QStringLiteral("erreur d'entrée/sortie");
    default:
        return QStringLiteral("erreur système n° %1").arg(numero);
    }
}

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
