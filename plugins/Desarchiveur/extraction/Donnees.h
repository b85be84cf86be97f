#pragma once

#include "ArchiveLue.h"
#include "Volume.h"

#include <cstdint>
#include <functional>

// The size the entry's header declares (0 when it declares none), once the bound has allowed it.
std::int64_t tailleAnnoncee(archive_entry *entree, const Volume &volume);

// Reads the current entry's data to its end, handing each block to `recevoir` once the bound has allowed
// it. Returns the size of the file, holes included: the header's size when no block reaches it.
std::int64_t lireDonnees(ArchiveLue &archive, archive_entry *entree, const Volume &volume,
                         const std::function<void(const BlocDonnees &)> &recevoir);
