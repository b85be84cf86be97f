/*
 * Sorts an errno value into a broad failure of the catalogue and pairs it with the finer French
 * phrase, so that erreurSysteme can report both in one Erreur.
 */
#include "CausesSysteme.h"

#include "CauseEnFrancais.h"

#include <cerrno>

Echec echecDe(int numero)
{
    switch (numero) {
    case ENOSPC:
    case EDQUOT:
    // A size limit counts as a full disk here; the phrase from causeEnFrancais tells the two
    // apart.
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
    // EIO, EMFILE, ENFILE and EPIPE end here too, although each has a phrase of its own.
    default:
        return Echec::ErreurEntreeSortie;
    }
}

QString causeSysteme(int numero)
{
    return QString::fromStdString(causeEnFrancais(numero));
}

Erreur erreurSysteme(int numero, const QString &action, const QString &chemin)
{
    return Erreur(echecDe(numero),
                  QStringLiteral("%1 %2 : %3.").arg(action, citer(chemin), causeSysteme(numero)));
}
