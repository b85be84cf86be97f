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

// Expands the archive in the helper program passerel-desarchiveur (extraireSurement there), a short-lived
// process started for this archive alone under the budget of `limites`: whatever a decoder does with
// hostile data, it cannot freeze the caller past the time nor make it pass the memory. Past either, the
// helper is stopped, what it wrote in the destination is removed, and Erreur(ExtractionHorsBudget) is
// thrown; the helper's own refusals come back as they are, with its catalogue number and description.
QStringList extraireIsolement(const DemandeExtraction &demande, const Limites &limites = {});
