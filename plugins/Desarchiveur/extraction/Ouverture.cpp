/*
 * Turns a path into an open descriptor for the extraction, or into a Refus with a French
 * explanation; a Descripteur holds the descriptor until the checks have passed, then liberer()
 * hands it to the caller.
 */
#include "Ouverture.h"

#include "Descripteur.h"
#include "Refus.h"
#include "erreurs/CauseEnFrancais.h"
#include "erreurs/Citation.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

int ouvrirArchive(const std::string &chemin)
{
    if (chemin.empty())
        throw Refus(Echec::FichierIntrouvable, "Aucune archive n'est indiquée.");
    Descripteur fichier(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fichier.valide()) {
        // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there: it
        // counts as not found, while other errors, such as EACCES, report an unreadable archive.
        if (errno == ENOENT || errno == ENOTDIR)
            throw Refus(Echec::FichierIntrouvable, "L'archive " + citerEnOctets(chemin) + " n'existe pas.");
        throw Refus(Echec::ArchiveIllisible, citerEnOctets(chemin) + " : " + causeEnFrancais(errno) + '.');
    }
    struct stat etat = {};
    if (::fstat(fichier.fd(), &etat) != 0 || !S_ISREG(etat.st_mode))
        throw Refus(Echec::ArchiveIllisible, citerEnOctets(chemin) + " n'est pas un fichier.");
    return fichier.liberer();
}

int ouvrirDestination(const std::string &dossier)
{
    if (dossier.empty())
        throw Refus(Echec::EcritureArchiveImpossible, "Aucun dossier de destination n'est indiqué.");
    // O_DIRECTORY makes the open itself fail on anything but a folder, so no fstat has to follow.
    Descripteur destination(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!destination.valide())
        throw Refus(Echec::EcritureArchiveImpossible, "Le dossier de destination " + citerEnOctets(dossier) +
                                                          " : " + causeEnFrancais(errno) + '.');
    return destination.liberer();
}
