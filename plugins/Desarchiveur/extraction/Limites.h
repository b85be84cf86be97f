#pragma once

#include <QtGlobal>

// Bounds past which an archive is refused instead of expanded. A menu holds a few pictures, a sound and an
// ini file, some megabytes at most: these leave it ample room while stopping a decompression bomb before it
// fills the disk or the inode table. Tests lower them to build bombs of a few megabytes.
struct Limites
{
    qint64 octets = qint64(1) << 30; // expanded size of all the files together, holes included
    int entrees = 10000;
};
