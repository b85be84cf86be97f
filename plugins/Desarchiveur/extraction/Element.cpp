#include "Element.h"

#include "Limites.h"
#include "NomEntree.h"
#include "erreurs/Erreur.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstring>

namespace {

// Some 7z writers store permission bits and no file type: like other tools, we take such an entry for a
// file, or for a folder when its name says so.
bool dossier(archive_entry *entree, const QString &nom)
{
    const mode_t type = archive_entry_filetype(entree);
    return type == AE_IFDIR || (type == 0 && nom.endsWith(u'/'));
}

// What the entry is when it is neither a file nor a folder, as a French phrase; empty otherwise.
QString natureInterdite(archive_entry *entree)
{
    if (archive_entry_hardlink(entree))
        return QStringLiteral("un lien physique");
    if (archive_entry_symlink(entree))
        return QStringLiteral("un lien symbolique");
    switch (archive_entry_filetype(entree)) {
    case 0:
    case AE_IFREG:
    case AE_IFDIR:
        return {};
    case AE_IFLNK:
        return QStringLiteral("un lien symbolique");
    case AE_IFCHR:
    case AE_IFBLK:
        return QStringLiteral("un périphérique");
    case AE_IFIFO:
        return QStringLiteral("un tube nommé");
    case AE_IFSOCK:
        return QStringLiteral("une prise de communication");
    default:
        return QStringLiteral("d'un type inconnu");
    }
}

[[noreturn]] void tropLoin(qsizetype rang, const QString &mesure)
{
    throw Erreur(Echec::CheminTropProfond,
                 QStringLiteral("Le chemin de l'élément n° %1 %2.").arg(rang).arg(mesure));
}

// The length is checked on the stored bytes, before any work proportional to it.
QString nomLisible(archive_entry *entree, qsizetype rang)
{
    const char *octets = archive_entry_pathname(entree);
    if (octets && std::strlen(octets) > size_t(LongueurCheminMax))
        tropLoin(rang, QStringLiteral("dépasse %1 octets").arg(LongueurCheminMax));
    const std::optional<QString> nom = texteDuNom(octets);
    // U+FFFD stands for bytes libarchive could not convert: writing it would put a mangled name on disk.
    if (!nom || nom->contains(QChar::ReplacementCharacter))
        throw Erreur(Echec::ArchiveIllisible,
                     QStringLiteral("Le nom de l'élément n° %1 ne peut pas être décodé.").arg(rang));
    return *nom;
}

} // namespace

ElementPrevu examiner(archive *a, archive_entry *entree, qsizetype rang)
{
    const QString nom = nomLisible(entree, rang);
    ElementPrevu element;
    element.composants = composantsSurs(nom);
    if (element.composants.size() > ProfondeurMax)
        tropLoin(rang, QStringLiteral("compte plus de %1 niveaux").arg(ProfondeurMax));
    const QString nature = natureInterdite(entree);
    if (!nature.isEmpty())
        throw Erreur(Echec::EntreeInterdite,
                     citer(nom) + QStringLiteral(" est ") + nature + QLatin1Char('.'));
    if (archive_entry_is_encrypted(entree) || archive_read_has_encrypted_entries(a) > 0)
        throw Erreur(Echec::EntreeChiffree, citer(nom) + QLatin1Char('.'));
    element.dossier = dossier(entree, nom);
    if (element.composants.isEmpty() && !element.dossier)
        throw Erreur(Echec::EntreeHorsDestination, citer(nom) + QStringLiteral(" ne désigne aucun fichier."));
    return element;
}
