#include "ArchiveLue.h"

#include "Refus.h"
#include "erreurs/Citation.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <unistd.h>

namespace {

constexpr size_t TailleLecture = 64 * 1024;

// Only the formats a menu comes in. ZIP is the menu builder's own. 7z stays: users repack menus with
// 7-Zip, whose default is 7z; its reader's appetite for memory on a hostile header is what the helper's
// budget is for. Plain tar stays: it is how a menu folder is packed here, and its reader is a walk over
// plain headers. No stream compression at all (so no compressed tar): a stream may hold itself (a gzip
// that unpacks into itself stacks decoders), several of libarchive's filters start outside programs found
// through PATH, and the two formats above compress their entries by themselves. Each of these readers
// decodes in libarchive itself, never through another program. The empty format names a zero-byte file.
bool formatsDesMenus(archive *a)
{
    return archive_read_support_format_zip(a) == ARCHIVE_OK &&
           archive_read_support_format_7zip(a) == ARCHIVE_OK &&
           archive_read_support_format_tar(a) == ARCHIVE_OK &&
           archive_read_support_format_empty(a) == ARCHIVE_OK;
}

} // namespace

ArchiveLue::ArchiveLue(int fd, const std::string &nom)
    : m_archive(archive_read_new(), archive_read_free), m_nom(nom)
{
    if (!m_archive)
        throw Refus(Echec::ExtractionHorsBudget, citerEnOctets(nom) + " : la mémoire permise est épuisée.");
    archive *a = m_archive.get();
    // ZIP entries without the UTF-8 flag come from Windows desktops of the Western code page.
    if (::lseek(fd, 0, SEEK_SET) != 0 || !formatsDesMenus(a) ||
        archive_read_set_options(a, "zip:hdrcharset=CP1252") != ARCHIVE_OK ||
        archive_read_open_fd(a, fd, TailleLecture) != ARCHIVE_OK)
        illisible("ce n'est pas une archive ZIP, 7z ou tar sans compression");
}

ArchiveLue::~ArchiveLue() = default;

archive_entry *ArchiveLue::suivante()
{
    archive_entry *entree = nullptr;
    const int etat = archive_read_next_header(m_archive.get(), &entree);
    if (etat == ARCHIVE_EOF)
        return nullptr;
    // A warning only tells of a name libarchive could not convert: the name itself is judged afterwards.
    if (etat < ARCHIVE_WARN)
        illisible("un en-tête est illisible ou tronqué");
    return entree;
}

bool ArchiveLue::lireBloc(BlocDonnees &bloc)
{
    const void *octets = nullptr;
    la_int64_t position = 0;
    const int etat = archive_read_data_block(m_archive.get(), &octets, &bloc.taille, &position);
    if (etat == ARCHIVE_EOF)
        return false;
    if (etat < ARCHIVE_WARN)
        illisible("des données sont illisibles ou tronquées");
    bloc.octets = static_cast<const char *>(octets);
    bloc.position = position;
    return true;
}

bool ArchiveLue::estUnFichierVide() const
{
    return archive_format(m_archive.get()) == ARCHIVE_FORMAT_EMPTY;
}

void ArchiveLue::illisible(const std::string &cause) const
{
    // A decoder that asks for more than the budget allows fails its allocation: the budget, not the
    // archive's form, is what refuses it.
    const bool memoire = archive_errno(m_archive.get()) == ENOMEM;
    std::string detail = citerEnOctets(m_nom) + " : " +
                         (memoire ? std::string("la mémoire permise est épuisée") : cause) + '.';
    // libarchive speaks English: its words come after ours.
    if (const char *technique = archive_error_string(m_archive.get()))
        detail += PrefixeDetail + std::string(technique);
    throw Refus(memoire ? Echec::ExtractionHorsBudget : Echec::ArchiveIllisible, detail);
}
