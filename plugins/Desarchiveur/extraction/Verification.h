#pragma once

#include "Element.h"
#include "Limites.h"

// Checks the plan against itself and against the destination before anything is written: no name twice
// unless replacing is allowed, no name both a file and a folder, no entry landing on something already in
// the destination that it may not replace, nor below anything there that is not a folder, and no more files
// and folders, implied ones included, than the entry bound.
void verifierPlan(const Plan &plan, int destination, bool remplacer, const Limites &limites);
