#include "Inventaire.h"

#include "Donnees.h"
#include "Refus.h"

#include <archive_entry.h>

Plan inventorier(ArchiveLue &archive, const Limites &limites, const Plafond &plafond, Lecture lecture)
{
    Plan plan;
    Volume volume(plafond);
    while (archive_entry *entree = archive.suivante()) {
        if (plan.size() >= size_t(limites.entrees))
            throw Refus(Echec::ArchiveTropVolumineuse,
                        "Elle compte plus de " + std::to_string(limites.entrees) + " éléments.");
        ElementPrevu element = examiner(archive.get(), entree, plan.size() + 1);
        // An entry that does not say its size is measured by its data here, so that what it expands to is
        // judged before anything is written.
        if (!element.dossier)
            volume.ajouter(lecture == Lecture::Donnees || !archive_entry_size_is_set(entree)
                               ? lireDonnees(archive, entree, volume, [](const BlocDonnees &) {})
                               : tailleAnnoncee(entree, volume));
        plan.push_back(std::move(element));
    }
    if (archive.estUnFichierVide())
        archive.illisible("le fichier est vide");
    return plan;
}
