#include "Inventaire.h"

#include "Donnees.h"
#include "Refus.h"

Plan inventorier(ArchiveLue &archive, const Limites &limites, Lecture lecture)
{
    Plan plan;
    Volume volume(limites);
    while (archive_entry *entree = archive.suivante()) {
        if (plan.size() >= size_t(limites.entrees))
            throw Refus(Echec::ArchiveTropVolumineuse,
                        "Elle compte plus de " + std::to_string(limites.entrees) + " éléments.");
        ElementPrevu element = examiner(archive.get(), entree, plan.size() + 1);
        if (!element.dossier)
            volume.ajouter(lecture == Lecture::Donnees
                               ? lireDonnees(archive, entree, volume, [](const BlocDonnees &) {})
                               : tailleAnnoncee(entree, volume));
        plan.push_back(std::move(element));
    }
    if (archive.estUnFichierVide())
        archive.illisible("le fichier est vide");
    return plan;
}
