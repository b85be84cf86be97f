#include "CausesSysteme.h"

#include <cerrno>

Echec echecDe(int numero)
{
    switch (numero) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Echec::DisquePlein;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return Echec::PermissionRefusee;
    case ENOENT:
    case ENOTDIR:
        return Echec::CheminIntrouvable;
    case ENAMETOOLONG:
        return Echec::NomFichierIncorrect;
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
        return Echec::PeripheriqueIndisponible;
    case ENOMEM:
        return Echec::MemoireInsuffisante;
    case EEXIST:
    case EISDIR:
    case ELOOP:
    case EBUSY:
        return Echec::AccesChemin;
    default:
        return Echec::ErreurEntreeSortie;
    }
}

QString causeSysteme(int numero)
{
    switch (numero) {
    case ENOSPC:
        return QStringLiteral("le disque est plein");
    case EDQUOT:
        return QStringLiteral("le quota de disque est atteint");
    case EFBIG:
        return QStringLiteral("le fichier dépasse la taille admise");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission refusée");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case ETXTBSY:
        return QStringLiteral("le fichier est en cours d'utilisation");
    case ENAMETOOLONG:
        return QStringLiteral("le nom est trop long");
    case ELOOP:
        return QStringLiteral("c'est un lien symbolique");
    case ENOTDIR:
        return QStringLiteral("ce n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case EEXIST:
        return QStringLiteral("il existe déjà");
    case ENOENT:
        return QStringLiteral("il est introuvable");
    case EBUSY:
        return QStringLiteral("il est occupé");
    case ENOMEDIUM:
        return QStringLiteral("aucun support n'est inséré");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("le périphérique n'est pas disponible");
    case ENOMEM:
        return QStringLiteral("la mémoire est insuffisante");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers sont ouverts");
    case EIO:
        return QStringLiteral("erreur d'entrée/sortie");
    case EPIPE:
        return QStringLiteral("le destinataire est fermé");
    default:
        return QStringLiteral("erreur système n° %1").arg(numero);
    }
}

Erreur erreurSysteme(int numero, const QString &action, const QString &chemin)
{
    return Erreur(echecDe(numero),
                  QStringLiteral("%1 %2 : %3.").arg(action, citer(chemin), causeSysteme(numero)));
}
