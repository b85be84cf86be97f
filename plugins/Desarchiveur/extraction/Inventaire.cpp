#include "Inventaire.h"

#include "Donnees.h"
#include "erreurs/Erreur.h"

Plan inventorier(ArchiveLue &archive, const Limites &limites, Lecture lecture)
{
    Plan plan;
    Volume volume(limites);
    while (archive_entry *entree = archive.suivante()) {
        if (plan.size() >= limites.entrees)
            throw Erreur(Echec::ArchiveTropVolumineuse,
                         QStringLiteral("Elle compte plus de %1 éléments.").arg(limites.entrees));
        const ElementPrevu element = examiner(archive.get(), entree, plan.size() + 1);
        if (!element.dossier)
            volume.ajouter(lecture == Lecture::Donnees
                               ? lireDonnees(archive, entree, volume, [](const BlocDonnees &) {})
                               : tailleAnnoncee(entree, volume));
        plan.append(element);
    }
    if (archive.estUnFichierVide())
        archive.illisible(QStringLiteral("le fichier est vide"));
    return plan;
}
