#include "Element.h"

#include "Limites.h"
#include "NomEntree.h"
#include "Refus.h"
#include "erreurs/Citation.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstring>

namespace {

// Some 7z writers store permission bits and no file type: like other tools, we take such an entry for a
// file, or for a folder when its name says so.
bool dossier(archive_entry *entree, const std::string &nom)
{
    const mode_t type = archive_entry_filetype(entree);
    return type == AE_IFDIR || (type == 0 && nom.ends_with('/'));
}

// What the entry is when it is neither a file nor a folder, as a French phrase; nullptr otherwise.
const char *natureInterdite(archive_entry *entree)
{
    if (archive_entry_hardlink(entree))
        return "un lien physique";
    if (archive_entry_symlink(entree))
        return "un lien symbolique";
    switch (archive_entry_filetype(entree)) {
    case 0:
    case AE_IFREG:
    case AE_IFDIR:
        return nullptr;
    case AE_IFLNK:
        return "un lien symbolique";
    case AE_IFCHR:
    case AE_IFBLK:
        return "un périphérique";
    case AE_IFIFO:
        return "un tube nommé";
    case AE_IFSOCK:
        return "une prise de communication";
    default:
        return "d'un type inconnu";
    }
}

[[noreturn]] void tropLoin(size_t rang, const std::string &mesure)
{
    throw Refus(Echec::CheminTropProfond,
                "Le chemin de l'élément n° " + std::to_string(rang) + ' ' + mesure + '.');
}

// The length is checked on the stored bytes, before any work proportional to it.
std::string nomLisible(archive_entry *entree, size_t rang)
{
    const char *octets = archive_entry_pathname(entree);
    if (octets && std::strlen(octets) > size_t(LongueurCheminMax))
        tropLoin(rang, "dépasse " + std::to_string(LongueurCheminMax) + " octets");
    const std::optional<std::string> nom = texteDuNom(octets);
    // U+FFFD stands for bytes libarchive could not convert: writing it would put a mangled name on disk.
    if (!nom || nom->find("\uFFFD") != std::string::npos)
        throw Refus(Echec::ArchiveIllisible,
                    "Le nom de l'élément n° " + std::to_string(rang) + " ne peut pas être décodé.");
    return *nom;
}

} // namespace

std::string cheminDe(const std::vector<std::string> &composants, size_t combien)
{
    std::string chemin;
    for (size_t n = 0; n < combien; ++n) {
        if (n > 0)
            chemin += '/';
        chemin += composants[n];
    }
    return chemin;
}

ElementPrevu examiner(archive *a, archive_entry *entree, size_t rang)
{
    const std::string nom = nomLisible(entree, rang);
    ElementPrevu element;
    element.composants = composantsSurs(nom);
    if (element.composants.size() > size_t(ProfondeurMax))
        tropLoin(rang, "compte plus de " + std::to_string(ProfondeurMax) + " niveaux");
    if (const char *nature = natureInterdite(entree))
        throw Refus(Echec::EntreeInterdite, citerEnOctets(nom) + " est " + nature + '.');
    if (archive_entry_is_encrypted(entree) || archive_read_has_encrypted_entries(a) > 0)
        throw Refus(Echec::EntreeChiffree, citerEnOctets(nom) + '.');
    element.dossier = dossier(entree, nom);
    if (element.composants.empty() && !element.dossier)
        throw Refus(Echec::EntreeHorsDestination, citerEnOctets(nom) + " ne désigne aucun fichier.");
    return element;
}
