#pragma once

#include "ExtractionSure.h"

// extraireSurement in the helper program passerel-desarchiveur, a short-lived process started for this
// archive alone under the budget of `limites`: whatever a decoder does with hostile data, it cannot
// freeze the caller past the time nor make it pass the memory. Past either, the helper is stopped, what it
// wrote in the destination is removed, and Erreur(ExtractionHorsBudget) is thrown; the helper's own
// refusals come back as they are.
QStringList extraireIsolement(const DemandeExtraction &demande, const Limites &limites = {});
