/*
 * Turns an errno value into a short French phrase, using only the standard library. The phrases
 * start in lower case and carry no final stop, so that they can end a longer sentence after a
 * colon.
 */
#include "CauseEnFrancais.h"

#include <cerrno>

std::string causeEnFrancais(int numero)
{
    switch (numero) {
    case ENOSPC:
        return "le disque est plein";
    case EDQUOT:
        return "le quota de disque est atteint";
    case EFBIG:
        return "le fichier dépasse la taille admise";
    // A refusal by the file's mode and an operation reserved to privileged users read the same to
    // a user.
    case EACCES:
    case EPERM:
        return "permission refusée";
    case EROFS:
        return "le disque est en lecture seule";
    case ETXTBSY:
        return "le fichier est en cours d'utilisation";
    case ENAMETOOLONG:
        return "le nom ou le chemin est trop long";
    // open() with O_NOFOLLOW gives ELOOP on a symbolic link; too many links along a path give it
    // too.
    case ELOOP:
        return "c'est un lien symbolique";
    case ENOTDIR:
        return "ce n'est pas un dossier";
    case EISDIR:
        return "c'est un dossier";
    case EEXIST:
        return "il existe déjà";
    case ENOENT:
        return "il est introuvable";
    case EBUSY:
        return "il est occupé";
    case ENOMEDIUM:
        return "aucun support n'est inséré";
    case ENXIO:
    case ENODEV:
        return "le périphérique n'est pas disponible";
    case ENOMEM:
        return "la mémoire est insuffisante";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers sont ouverts";
    case EIO:
        return "erreur d'entrée/sortie";
    case EPIPE:
        return "le destinataire est fermé";
    case EBADF:
        return "le descripteur est fermé";
    // The number stays in the text, so that an error without a phrase can still be looked up: 4
    // gives "erreur système n° 4".
    default:
        return "erreur système n° " + std::to_string(numero);
    }
}
