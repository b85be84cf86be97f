#include "ExtractionSure.h"

#include "ArchiveLue.h"
#include "Deploiement.h"
#include "Filtre.h"
#include "Inventaire.h"
#include "Refus.h"
#include "Systeme.h"
#include "Verification.h"
#include "erreurs/CauseEnFrancais.h"
#include "erreurs/Citation.h"
#include "locale/LocaleDuFil.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

// Without replacing, the second pass only adds names, and its failures take them all back: the data are
// read once, as they are written. Replacing removes earlier files that nothing would bring back, so their
// replacements' data are read through first.
Plan inventorierFichier(int fichier, const std::string &nom, const Limites &limites, const Plafond &plafond,
                        bool remplacer)
{
    ArchiveLue archive(fichier, nom);
    return inventorier(archive, limites, plafond, remplacer ? Lecture::Donnees : Lecture::EnTetes);
}

// Bytes free for us where the workspace is; -1 when the system does not say.
std::int64_t espaceLibre(int dossier)
{
    struct statfs etat = {};
    if (::fstatfs(dossier, &etat) != 0)
        return -1;
    return std::int64_t(etat.f_bavail) * std::int64_t(etat.f_bsize);
}

} // namespace

std::vector<std::string> extraireSurement(const DemandeSure &demande, const Limites &limites)
{
    const LocaleDuFil locale(demande.locale.c_str());
    if (!locale.valide())
        throw Refus(Echec::ArchiveIllisible,
                    "Le système ne fournit pas le jeu de caractères UTF-8 (locale " + demande.locale + ").");
    const Filtre filtre(demande.filtre);
    struct stat etat = {};
    if (::fstat(demande.archive, &etat) != 0 || !S_ISREG(etat.st_mode))
        throw Refus(Echec::ArchiveIllisible, citerEnOctets(demande.nom) + " n'est pas un fichier.");
    const Plafond borne = plafond(limites, etat.st_size, espaceLibre(demande.destination));
    Plan plan = inventorierFichier(demande.archive, demande.nom, limites, borne, demande.remplacer);
    for (ElementPrevu &element : plan)
        element.retenu = filtre.retient(element.chemin());
    verifierPlan(plan, demande.destination, demande.remplacer, limites);
    ArchiveLue archive(demande.archive, demande.nom);
    return deployer(archive, plan, demande.destination, borne, demande.remplacer);
}
