#pragma once

#include <QByteArray>

#include <vector>

// Bringing files and folders to the disk, many at once.

// Starts the write-back of an open file's data without waiting for it, so that a later wait finds its data
// on the way. A failure here is found again by the wait.
void demarrerEcriture(int fd);

// A file or folder to bring to the disk: by its descriptor when one is still open, else by its path.
struct ADurcir
{
    int fd = -1;
    QByteArray chemin;
};

// Waits until each file's data (or each folder's entries) are on disk. The waits are made side by side:
// each flush may cost the device a cache flush of its own, and the block layer merges the flushes that
// arrive together. The errno of each, 0 for none; a path that no longer exists needs nothing.
std::vector<int> attendreDurables(const std::vector<ADurcir> &elements, bool dossiers);
