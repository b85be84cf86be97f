/*
 * Maps each failure to the fixed French sentence a user reads. The sentences are string literals,
 * so the pointer returned stays valid for the whole run and the caller must not free it. Each is
 * complete with its final punctuation, because a detail may follow it: PrefixeDetail opens with a
 * space for that. descriptionDe turns the same bytes into a QString.
 */
#include "Echec.h"

const char *texteEchec(Echec echec)
{
    // Without a default label, a compiler that warns about unhandled enumerators (-Wswitch) points
    // out a failure added to Echec but given no sentence here; a default would silence it.
    switch (echec) {
    case Echec::AppelIncorrect:
        return "Appel de procédure ou argument incorrect.";
    case Echec::Depassement:
        return "Dépassement de capacité.";
    case Echec::MemoireInsuffisante:
        return "Mémoire insuffisante.";
    case Echec::IndiceHorsLimites:
        return "L'indice n'appartient pas à la sélection.";
    case Echec::TypeIncompatible:
        return "Type incompatible.";
    case Echec::BibliothequeIntrouvable:
        return "Erreur de chargement de la bibliothèque.";
    case Echec::ErreurInterne:
        return "Erreur interne.";
    case Echec::NomFichierIncorrect:
        return "Nom de fichier incorrect.";
    case Echec::FichierIntrouvable:
        return "Fichier introuvable.";
    case Echec::DisquePlein:
        return "Disque plein.";
    case Echec::ErreurEntreeSortie:
        return "Erreur d'entrée/sortie.";
    case Echec::LectureAuDelaFin:
        return "Lecture au-delà de la fin du fichier.";
    case Echec::PeripheriqueIndisponible:
        return "Périphérique non disponible.";
    case Echec::PermissionRefusee:
        return "Permission refusée.";
    case Echec::AccesChemin:
        return "Erreur d'accès au chemin ou au fichier.";
    case Echec::CheminIntrouvable:
        return "Chemin introuvable.";
    case Echec::ValeurIncorrecte:
        return "Valeur incorrecte.";
    case Echec::ClasseNonInscrite:
        return "Le composant ne peut pas créer l'objet : sa classe n'est pas inscrite.";
    case Echec::CreationRefusee:
        return "Le composant a refusé de créer l'objet.";
    case Echec::PointEntreeIntrouvable:
        return "Point d'entrée introuvable dans la bibliothèque.";
    case Echec::ImageIncorrecte:
        return "Image incorrecte.";
    // Its number is -45, the one negative value of the enum, so a plain table indexed by number
    // could not replace this switch.
    case Echec::ConversionImpossible:
        return "Impossible de procéder à la conversion !";
    case Echec::ArchiveIllisible:
        return "L'archive ne peut pas être lue.";
    case Echec::EntreeHorsDestination:
        return "L'archive contient un élément qui sortirait du dossier de destination.";
    case Echec::EntreeInterdite:
        return "L'archive contient un élément qui n'est ni un fichier ni un dossier.";
    case Echec::ArchiveTropVolumineuse:
        return "L'archive dépasse la taille ou le nombre d'éléments admis.";
    case Echec::EntreeChiffree:
        return "L'archive contient un élément protégé par un mot de passe.";
    case Echec::EntreeEnDouble:
        return "L'archive contient deux fois le même élément.";
    case Echec::EcritureArchiveImpossible:
        return "Le contenu de l'archive ne peut pas être écrit.";
    case Echec::CheminTropProfond:
        return "L'archive contient un chemin trop long ou trop profond.";
    // Concerns the time or memory spent while extracting; ArchiveTropVolumineuse concerns the size
    // or the number of entries.
    case Echec::ExtractionHorsBudget:
        return "L'extraction de l'archive demande plus de temps ou de mémoire qu'admis.";
    case Echec::ExtracteurIndisponible:
        return "Le programme d'extraction ne peut pas être lancé.";
    case Echec::ExtractionInterrompue:
        return "Le programme d'extraction s'est arrêté sans répondre.";
    case Echec::RessourceRefusee:
        return "Le système refuse une ressource nécessaire à la conversion.";
    case Echec::SortieTropVolumineuse:
        return "Les images des boutons du menu dépassent la taille qu'une conversion peut écrire.";
    case Echec::DossierOccupe:
        return "Une autre conversion écrit déjà dans le dossier de sortie.";
    }
    // Reached by a number that is no enumerator: Echec has int as its fixed underlying type, so
    // static_cast<Echec>(4) is a valid value and ends here.
    return "Erreur inconnue.";
}
