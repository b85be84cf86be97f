#include "Catalogue.h"

#include "fichiers/NomsLocaux.h"

QString visible(const QString &texte)
{
    QString resultat;
    resultat.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (estOctetEchappe(c) && (i == 0 || !texte[i - 1].isHighSurrogate()))
            resultat += QStringLiteral("\\x") + QString::number(c.unicode() & 0xFF, 16).toUpper();
        else if (c.category() != QChar::Other_Control)
            resultat += c;
        else if (c == u'\t')
            resultat += QStringLiteral("\\t");
        else if (c == u'\n')
            resultat += QStringLiteral("\\n");
        else if (c == u'\r')
            resultat += QStringLiteral("\\r");
        else
            resultat +=
                QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    }
    return resultat;
}

QString citer(const QString &nom)
{
    return QStringLiteral("« %1 »").arg(visible(nom));
}

QString descriptionDe(Echec echec)
{
    switch (echec) {
    case Echec::AppelIncorrect:
        return QStringLiteral("Appel de procédure ou argument incorrect.");
    case Echec::Depassement:
        return QStringLiteral("Dépassement de capacité.");
    case Echec::MemoireInsuffisante:
        return QStringLiteral("Mémoire insuffisante.");
    case Echec::IndiceHorsLimites:
        return QStringLiteral("L'indice n'appartient pas à la sélection.");
    case Echec::TypeIncompatible:
        return QStringLiteral("Type incompatible.");
    case Echec::BibliothequeIntrouvable:
        return QStringLiteral("Erreur de chargement de la bibliothèque.");
    case Echec::ErreurInterne:
        return QStringLiteral("Erreur interne.");
    case Echec::NomFichierIncorrect:
        return QStringLiteral("Nom de fichier incorrect.");
    case Echec::FichierIntrouvable:
        return QStringLiteral("Fichier introuvable.");
    case Echec::DisquePlein:
        return QStringLiteral("Disque plein.");
    case Echec::ErreurEntreeSortie:
        return QStringLiteral("Erreur d'entrée/sortie.");
    case Echec::LectureAuDelaFin:
        return QStringLiteral("Lecture au-delà de la fin du fichier.");
    case Echec::PeripheriqueIndisponible:
        return QStringLiteral("Périphérique non disponible.");
    case Echec::PermissionRefusee:
        return QStringLiteral("Permission refusée.");
    case Echec::AccesChemin:
        return QStringLiteral("Erreur d'accès au chemin ou au fichier.");
    case Echec::CheminIntrouvable:
        return QStringLiteral("Chemin introuvable.");
    case Echec::ValeurIncorrecte:
        return QStringLiteral("Valeur incorrecte.");
    case Echec::ClasseNonInscrite:
        return QStringLiteral("Le composant ne peut pas créer l'objet : sa classe n'est pas inscrite.");
    case Echec::CreationRefusee:
        return QStringLiteral("Le composant a refusé de créer l'objet.");
    case Echec::PointEntreeIntrouvable:
        return QStringLiteral("Point d'entrée introuvable dans la bibliothèque.");
    case Echec::ImageIncorrecte:
        return QStringLiteral("Image incorrecte.");
    case Echec::ConversionImpossible:
        return QStringLiteral("Impossible de procéder à la conversion !");
    case Echec::ArchiveIllisible:
        return QStringLiteral("L'archive ne peut pas être lue.");
    case Echec::EntreeHorsDestination:
        return QStringLiteral("L'archive contient un élément qui sortirait du dossier de destination.");
    case Echec::EntreeInterdite:
        return QStringLiteral("L'archive contient un élément qui n'est ni un fichier ni un dossier.");
    case Echec::ArchiveTropVolumineuse:
        return QStringLiteral("L'archive dépasse la taille ou le nombre d'éléments admis.");
    case Echec::EntreeChiffree:
        return QStringLiteral("L'archive contient un élément protégé par un mot de passe.");
    case Echec::EntreeEnDouble:
        return QStringLiteral("L'archive contient deux fois le même élément.");
    case Echec::EcritureArchiveImpossible:
        return QStringLiteral("Le contenu de l'archive ne peut pas être écrit.");
    case Echec::CheminTropProfond:
        return QStringLiteral("L'archive contient un chemin trop long ou trop profond.");
    case Echec::ExtractionHorsBudget:
        return QStringLiteral("L'extraction de l'archive demande plus de temps ou de mémoire qu'admis.");
    case Echec::ExtracteurIndisponible:
        return QStringLiteral("Le programme d'extraction ne peut pas être lancé.");
    case Echec::ExtractionInterrompue:
        return QStringLiteral("Le programme d'extraction s'est arrêté sans répondre.");
    case Echec::RessourceRefusee:
        return QStringLiteral("Le système refuse une ressource nécessaire à la conversion.");
    case Echec::SortieTropVolumineuse:
        return QStringLiteral(
            "Les images des boutons du menu dépassent la taille qu'une conversion peut écrire.");
    }
    return QStringLiteral("Erreur inconnue.");
}

QString detailTechnique(const QString &motsDeLaBibliotheque)
{
    return QStringLiteral(" Détail : ") + motsDeLaBibliotheque;
}
