// SessionDecodage: what the helper's end or refusal means, in French.

#include "SessionDecodageEtat.h"

#include "Textes.h"
#include "erreurs/Catalogue.h"
#include "erreurs/CausesSysteme.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/wait.h>

namespace {

// `cause` is a clause without capital or full stop, placed after the colon; `nom` arrives already
// quoted.
QString illisible(const QString &nom, const QString &cause)
{
    return QStringLiteral("%1 n'est pas une image JPEG lisible : %2.").arg(nom, cause);
}

} // namespace

Erreur SessionDecodage::Etat::reponseIllisible(const std::vector<std::uint32_t> &images) const
{
    // Returned rather than thrown, like the other errors built here, so that the throw stays
    // visible at the call.
    return Erreur(Echec::ErreurInterne,
                  QStringLiteral("Réponse illisible du programme de décodage sur %1.").arg(nommer(images)));
}

// Works in two steps: the issue decides when it already holds the reason, otherwise the process's
// wait status does.
Erreur SessionDecodage::Etat::fin(ProcessusAuxiliaire::Issue issue, int statut,
                                  const std::vector<std::uint32_t> &enCours) const
{
    const QString nom = nommer(enCours);
    switch (issue) {
    // For an interruption or a silence the status is not consulted: it would tell how the helper
    // ended, not why it was given up.
    case ProcessusAuxiliaire::Issue::Interrompu:
        return Erreur(Echec::ConversionImpossible,
                      QStringLiteral("Le décodage de %1 a été interrompu.").arg(nom));
    case ProcessusAuxiliaire::Issue::Silence:
        return Erreur(Echec::ImageIncorrecte,
                      QStringLiteral("Le décodage de %1 n'a plus avancé pendant %2 s : "
                                     "il a été arrêté.")
                          .arg(nom)
                          .arg(SecondesSilence));
    // recevoir() returns a Trame before coming here; it is listed to keep the switch complete. The
    // other two leave the explanation to the status.
    case ProcessusAuxiliaire::Issue::Trame:
    case ProcessusAuxiliaire::Issue::Fin:
    case ProcessusAuxiliaire::Issue::Calcul:
        break;
    }
    if (WIFSIGNALED(statut)) {
        switch (WTERMSIG(statut)) {
        // The kernel's bound: SIGXCPU at the soft one, SIGKILL a second later.
        case SIGXCPU:
        case SIGKILL:
            // The figure comes from the budget this session was given, not from SecondesCalcul, so
            // a lowered bound is reported as applied.
            return Erreur(
                Echec::ImageIncorrecte,
                QStringLiteral("Le décodage de %1 demande plus de %2 s de calcul, ce qu'aucune image "
                               "réelle ne fait : il a été arrêté.")
                    .arg(nom)
                    .arg(budget.secondes));
        // The kernel sends this signal when a write would pass the process's file size limit.
        case SIGXFSZ:
            return Erreur(
                Echec::SortieTropVolumineuse,
                QStringLiteral("Un bitmap découpé dans %1 dépasserait la taille permise.").arg(nom));
        // Raised when a system call filter stops a forbidden call.
        case SIGSYS:
            return Erreur(Echec::ImageIncorrecte,
                          QStringLiteral("Le décodage de %1 a tenté ce qu'aucun décodage ne fait (un appel "
                                         "système interdit) : l'image est sans doute piégée.")
                              .arg(nom));
        default: {
            // Gives the name without its SIG prefix, which the text adds: signal 11 reads "11
            // (SIGSEGV)" on Linux. It is null for a number without a name, hence the "?".
            const char *abrege = ::sigabbrev_np(WTERMSIG(statut));
            return Erreur(Echec::ImageIncorrecte,
                          QStringLiteral("Le décodage de %1 s'est arrêté sur le signal "
                                         "%2 (SIG%3).")
                              .arg(nom)
                              .arg(WTERMSIG(statut))
                              .arg(QString::fromLatin1(abrege ? abrege : "?")));
        }
        }
    }
    // Reached when no signal ended the helper. Its exit code is shown, or -1 if the status does
    // not describe a normal exit either.
    return Erreur(Echec::ErreurInterne,
                  QStringLiteral("Le programme de décodage s'est terminé sans réponse sur %1 (code %2).")
                      .arg(nom)
                      .arg(WIFEXITED(statut) ? WEXITSTATUS(statut) : -1));
}

// Expects a message not yet read: the fixed part is taken first, and what remains is the helper's
// own text.
Erreur SessionDecodage::Etat::refus(TrameLue &message, const std::vector<const Bitmap *> *bitmaps) const
{
    RefusImage refus;
    if (!message.lire(refus))
        return Erreur(Echec::ErreurInterne, QStringLiteral("Réponse illisible du programme de décodage."));
    const QString nom = nommer({refus.image});
    const std::string_view reste = message.reste();
    // Cut in bytes before conversion, which bounds the message whatever the helper sent; a
    // character split by the cut becomes a replacement character.
    const QString detail = QString::fromUtf8(reste.data(), qsizetype(std::min(reste.size(), DetailMax)));
    // The meaning of refus.valeur changes with the kind: bits per component, Mio, a number of
    // passes, or a system error number for Ecriture and Ressource.
    switch (refus.genre) {
    case GenreRefus::PasJpeg:
        return Erreur(Echec::ImageIncorrecte, illisible(nom, QStringLiteral("ce n'est pas un fichier JPEG")));
    case GenreRefus::Tronquee:
        return Erreur(Echec::ImageIncorrecte, illisible(nom, QStringLiteral("le fichier est tronqué")));
    case GenreRefus::Precision:
        return Erreur(Echec::ImageIncorrecte,
                      QStringLiteral("%1 est une image JPEG en %2 bits par composante : "
                                     "seules les images en 8 bits sont lues.")
                          .arg(nom)
                          .arg(refus.valeur));
    // Without a positive figure from the helper, the session's own budget is shown, converted from
    // bytes: 419430400 >> 20 gives 400.
    case GenreRefus::Memoire:
        return Erreur(Echec::MemoireInsuffisante,
                      QStringLiteral("%1 demande plus de %2 Mio pour être décodée.")
                          .arg(nom)
                          .arg(refus.valeur > 0 ? refus.valeur : qint64(budget.memoire >> 20)));
    // The helper's text is added here and in the general error at the end; the other kinds are
    // explained by their own sentence.
    case GenreRefus::Endommagee:
        return Erreur(Echec::ImageIncorrecte,
                      illisible(nom, QStringLiteral("données endommagées")) + detailTechnique(detail));
    case GenreRefus::Passes:
        return Erreur(Echec::ImageIncorrecte,
                      illisible(nom, QStringLiteral("elle compte plus de %1 passes progressives, ce "
                                                    "qu'aucune image réelle ne fait")
                                         .arg(refus.valeur)));
    case GenreRefus::Malformee:
        return Erreur(Echec::ImageIncorrecte,
                      illisible(nom, QStringLiteral("un de ses segments annonce une longueur de moins de "
                                                    "deux octets")));
    case GenreRefus::Ecriture: {
        // The failing file is the bitmap's destination when the list is given and the rank falls
        // inside it. Otherwise, as for a preview, the picture is named.
        const QString cible =
            bitmaps && refus.bitmap < bitmaps->size() ? DChe2((*bitmaps)[refus.bitmap]->destination) : nom;
        return erreurSysteme(int(refus.valeur), QStringLiteral("En écrivant"), cible);
    }
    case GenreRefus::Ressource:
        return Erreur(Echec::RessourceRefusee, QStringLiteral("Le décodage de %1 ne peut pas commencer : %2.")
                                                   .arg(nom, causeSysteme(int(refus.valeur))));
    // These kinds share the general error below, as would a value matching no case; the switch has
    // no default, which lets the compiler warn about a kind added later.
    case GenreRefus::Dimensions:
    case GenreRefus::Interne:
        break;
    }
    return Erreur(Echec::ErreurInterne,
                  QStringLiteral("Le programme de décodage n'a pas pu lire %1.").arg(nom) +
                      detailTechnique(detail));
}
