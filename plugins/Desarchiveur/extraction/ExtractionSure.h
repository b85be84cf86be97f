#pragma once

#include "Limites.h"

#include <QString>
#include <QStringList>

struct DemandeExtraction
{
    QString archive;     // the archive file
    QString destination; // an existing folder
    QString filtre;      // wildcard pattern matched against each entry's whole path; empty: every entry
    bool remplacer = false;
};

// Expands the archive into the destination, or refuses it whole and leaves the destination as it was: every
// entry's header is judged in a first pass over the archive before a second one writes, and what that one
// wrote goes again if an entry's data then fail. Returns the names expanded, folders ending with
// "/"; throws Erreur with the catalogue number and a French description of the refusal.
QStringList extraireSurement(const DemandeExtraction &demande, const Limites &limites = {});
