#pragma once

#include <string>
#include <vector>

struct archive;
struct archive_entry;

// The first `combien` components of a path joined by "/".
std::string cheminDe(const std::vector<std::string> &composants, size_t combien);

// One entry of the archive as the extraction will treat it.
struct ElementPrevu
{
    std::vector<std::string> composants; // where it lands, below the destination, in UTF-8
    bool dossier = false;
    bool retenu = true; // matched by the filter

    std::string chemin() const { return cheminDe(composants, composants.size()); }
};

// Every entry of the archive, in its order.
using Plan = std::vector<ElementPrevu>;

// Judges one header: its name, its nature and its encryption. Throws Refus on an entry that could not be
// expanded as a plain file or folder inside the destination. `rang` counts entries from 1, to name one whose
// name cannot be read.
ElementPrevu examiner(archive *a, archive_entry *entree, size_t rang);
