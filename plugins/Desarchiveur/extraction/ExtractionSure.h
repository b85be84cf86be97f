#pragma once

#include "Limites.h"

#include <string>
#include <vector>

// What one extraction is asked: the archive and the destination folder already open, as the helper gets
// them, and the archive's path as bytes to name it.
struct DemandeSure
{
    int archive = -1;     // open for reading
    int destination = -1; // an open folder
    std::string nom;      // the archive's path, in messages
    std::string filtre;   // wildcard pattern (Filtre), in UTF-8; empty: every entry
    bool remplacer = false;
    // What libarchive converts names under: UTF-8, whatever the caller's environment.
    std::string locale = "C.UTF-8";
};

// Expands the archive into the destination, or refuses it whole and leaves the destination as it was: every
// entry's header is judged in a first pass over the archive before a second one writes, and what that one
// wrote goes again if an entry's data then fail. What it may write together is the least of the bounds
// (Plafond): an archive whose headers say it expands more is refused before anything is written. Returns
// the names expanded in UTF-8, folders ending with "/"; throws Refus with the catalogue number and a
// French description of the refusal.
std::vector<std::string> extraireSurement(const DemandeSure &demande, const Limites &limites = {});
