#pragma once

#include "ArchiveLue.h"
#include "Element.h"
#include "Limites.h"

// First pass: reads every header and every byte of data, writing nothing, and refuses the archive at the
// first entry that could not be expanded safely, before the bounds are passed. Reading the data too makes
// damaged or truncated archives fail here rather than halfway through writing.
Plan inventorier(ArchiveLue &archive, const Limites &limites);
