#pragma once

#include "Limites.h"

#include <string>
#include <vector>

// What one extraction is asked, paths as the bytes the system knows them by.
struct DemandeSure
{
    std::string archive;     // the archive file
    std::string destination; // an existing folder
    std::string filtre;      // wildcard pattern (Filtre), in UTF-8; empty: every entry
    bool remplacer = false;
};

// Expands the archive into the destination, or refuses it whole and leaves the destination as it was: every
// entry's header is judged in a first pass over the archive before a second one writes, and what that one
// wrote goes again if an entry's data then fail. Returns the names expanded in UTF-8, folders ending with
// "/"; throws Refus with the catalogue number and a French description of the refusal.
std::vector<std::string> extraireSurement(const DemandeSure &demande, const Limites &limites = {});
