#pragma once

#include <QtGlobal>

#include <chrono>

// Bounds past which an archive is refused instead of expanded. A menu holds a few pictures, a sound and an
// ini file, some megabytes at most: these leave it ample room while stopping a decompression bomb before it
// fills the disk or the inode table. Tests lower them to build bombs of a few megabytes.
struct Limites
{
    qint64 octets = qint64(1) << 30; // expanded size of all the files together, holes included
    int entrees = 10000;
    // The budget of the helper process that expands the archive. A real menu unpacks in a fraction of a
    // second and a few megabytes; what a decoder does past these, whatever the data, is hostile.
    std::chrono::milliseconds duree{8000};
    qint64 memoire = qint64(512) << 20; // address space of the helper
};

// A menu holds no folders at all: a few levels of sorting are generous, and they keep every walk along a
// path short, and every path far below the system's limit once under the workspace.
inline constexpr int ProfondeurMax = 32;       // components of an entry's path
inline constexpr int LongueurCheminMax = 1024; // bytes of an entry's name as stored
