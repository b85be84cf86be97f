#pragma once

#include <QByteArray>

#include <vector>

// Bringing files and folders to the disk, many at once.

// Starts the write-back of each file's data without waiting for it, so that later waits find their data on
// the way. The errno of each path, 0 for none; a path that no longer exists needs nothing.
std::vector<int> demarrerEcritures(const std::vector<QByteArray> &fichiers);

// Waits until each file's data (or each folder's entries) are on disk. The waits are made side by side:
// each flush may cost the device a cache flush of its own, and the block layer merges the flushes that
// arrive together. The errno of each path, 0 for none.
std::vector<int> attendreDurables(const std::vector<QByteArray> &chemins, bool dossiers);
