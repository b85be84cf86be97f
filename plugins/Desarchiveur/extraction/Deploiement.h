#pragma once

#include "ArchiveLue.h"
#include "Element.h"
#include "Volume.h"

// Second pass: expands the entries the plan retains, creating every folder and file itself below the
// destination, never through a link. The archive is read anew, so each header must match the plan and the
// bytes written are counted against the bound again; on any failure halfway, what was created is removed.
// Returns the names expanded, folders ending with "/".
std::vector<std::string> deployer(ArchiveLue &archive, const Plan &plan, int destination,
                                  const Plafond &plafond, bool remplacer);
