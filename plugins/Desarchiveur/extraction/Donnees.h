#pragma once

#include "ArchiveLue.h"
#include "Volume.h"

#include <functional>

// The size the entry's header declares (0 when it declares none), once the bound has allowed it.
qint64 tailleAnnoncee(archive_entry *entree, const Volume &volume);

// Reads the current entry's data to its end, handing each block to `recevoir` once the bound has allowed
// it. Returns the size of the file, holes included: the header's size when no block reaches it.
qint64 lireDonnees(ArchiveLue &archive, archive_entry *entree, const Volume &volume,
                   const std::function<void(const BlocDonnees &)> &recevoir);
