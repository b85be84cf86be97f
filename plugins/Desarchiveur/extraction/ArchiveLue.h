#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct archive;
struct archive_entry;

// One block of an entry's data, at its offset in the file: blocks of a sparse entry leave holes between.
struct BlocDonnees
{
    const char *octets = nullptr;
    size_t taille = 0;
    std::int64_t position = 0;
};

// One reading of an archive from its first byte, in the formats a menu comes in: ZIP, 7z and tar, without
// stream compression. Every failure to read throws Refus naming the archive: ArchiveIllisible, or
// ExtractionHorsBudget when the memory allowed runs out. Must live under a UTF-8 LocaleDuFil.
class ArchiveLue
{
public:
    // `fd` stays open and owned by the caller; `nom`, the path's bytes, names the archive in error texts.
    ArchiveLue(int fd, const std::string &nom);
    ~ArchiveLue();
    ArchiveLue(const ArchiveLue &) = delete;
    ArchiveLue &operator=(const ArchiveLue &) = delete;

    archive *get() const { return m_archive.get(); }
    // The next entry's header, nullptr after the last one.
    archive_entry *suivante();
    // The next block of the current entry's data; false once it is exhausted.
    bool lireBloc(BlocDonnees &bloc);
    // A file of zero bytes reads as an archive without entries; it is none.
    bool estUnFichierVide() const;
    [[noreturn]] void illisible(const std::string &cause) const;

private:
    std::unique_ptr<archive, int (*)(archive *)> m_archive;
    std::string m_nom;
};
