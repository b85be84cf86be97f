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

namespace {

// Opened once for both passes, so that they read the same file. O_NONBLOCK keeps a FIFO put in the
// archive's place from blocking the caller; it is then refused for not being a regular file.
Descripteur ouvrirArchive(const std::string &chemin)
{
    if (chemin.empty())
        throw Refus(Echec::FichierIntrouvable, "Aucune archive n'est indiquée.");
    Descripteur fichier(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fichier.valide()) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw Refus(Echec::FichierIntrouvable, "L'archive " + citerEnOctets(chemin) + " n'existe pas.");
        throw Refus(Echec::ArchiveIllisible, citerEnOctets(chemin) + " : " + causeEnFrancais(errno) + '.');
    }
    struct stat etat = {};
    if (::fstat(fichier.fd(), &etat) != 0 || !S_ISREG(etat.st_mode))
        throw Refus(Echec::ArchiveIllisible, citerEnOctets(chemin) + " n'est pas un fichier.");
    return fichier;
}

Descripteur ouvrirDestination(const std::string &dossier)
{
    if (dossier.empty())
        throw Refus(Echec::EcritureArchiveImpossible, "Aucun dossier de destination n'est indiqué.");
    Descripteur destination(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!destination.valide())
        throw Refus(Echec::EcritureArchiveImpossible, "Le dossier de destination " + citerEnOctets(dossier) +
                                                          " : " + causeEnFrancais(errno) + '.');
    return destination;
}

// Without replacing, the second pass only adds names, and its failures take them all back: the data are
// read once, as they are written. Replacing removes earlier files that nothing would bring back, so their
// replacements' data are read through first.
Plan inventorierFichier(int fichier, const std::string &nom, const Limites &limites, bool remplacer)
{
    ArchiveLue archive(fichier, nom);
    return inventorier(archive, limites, remplacer ? Lecture::Donnees : Lecture::EnTetes);
}

} // namespace

std::vector<std::string> extraireSurement(const DemandeSure &demande, const Limites &limites)
{
    const LocaleDuFil locale("C.UTF-8");
    if (!locale.valide())
        throw Refus(Echec::ArchiveIllisible,
                    "Le système ne fournit pas le jeu de caractères UTF-8 (locale C.UTF-8).");
    const Filtre filtre(demande.filtre);
    const Descripteur fichier = ouvrirArchive(demande.archive);
    const Descripteur destination = ouvrirDestination(demande.destination);
    Plan plan = inventorierFichier(fichier.fd(), demande.archive, limites, demande.remplacer);
    for (ElementPrevu &element : plan)
        element.retenu = filtre.retient(element.chemin());
    verifierPlan(plan, destination.fd(), demande.remplacer, limites);
    ArchiveLue archive(fichier.fd(), demande.archive);
    return deployer(archive, plan, destination.fd(), limites, demande.remplacer);
}
