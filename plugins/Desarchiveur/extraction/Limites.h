#pragma once

#include <chrono>
#include <cstdint>

// Bounds past which an archive is refused instead of expanded. A menu holds a few pictures, a sound and an
// ini file, some megabytes at most: these leave it ample room while stopping a decompression bomb before it
// fills the disk or the inode table. Tests lower them to build bombs of a few megabytes.
struct Limites
{
    // Expanded size of all the files together, holes included: twice the largest real menu (three
    // pictures of a 8K screen and ten minutes of music).
    std::int64_t octets = std::int64_t(128) << 20;
    int entrees = 10000; // files and folders, those the entries' paths imply included
    // The budget of the helper process that expands the archive. A real menu unpacks in a fraction of a
    // second of processor time and a few megabytes; what a decoder does past these, whatever the data, is
    // hostile. Processor time, so that the same archive passes or fails whatever else the machine does;
    // the wall-clock bound only stops a helper that hangs.
    std::chrono::milliseconds duree{2000};
    std::chrono::milliseconds attente{30000};
    std::int64_t memoire = std::int64_t(512) << 20; // address space of the helper
    // A descriptor that turns readable when the caller wants the extraction stopped at once; -1: none.
    int arret = -1;
};

// A menu holds no folders at all: a few levels of sorting are generous, and they keep every walk along a
// path short, and every path far below the system's limit once under the workspace.
inline constexpr int ProfondeurMax = 32;       // components of an entry's path
inline constexpr int LongueurCheminMax = 1024; // bytes of an entry's name as stored
