#pragma once

#include "ArchiveLue.h"
#include "Element.h"
#include "Limites.h"
#include "Volume.h"

// How much of each entry the first pass reads: its header, or its data too.
enum class Lecture
{
    EnTetes,
    Donnees,
};

// First pass: reads every header, writing nothing, and refuses the archive at the first entry that could not
// be expanded safely, before the bounds are passed (by the sizes the headers declare). Reading the data too
// makes damaged or truncated archives, and sizes that lie, fail here rather than halfway through writing.
Plan inventorier(ArchiveLue &archive, const Limites &limites, const Plafond &plafond, Lecture lecture);
