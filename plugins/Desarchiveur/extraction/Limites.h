#pragma once

#include <chrono>
#include <cstdint>
#include <limits>

// Bounds past which an archive is refused instead of expanded. A menu holds a few pictures, a sound and an
// ini file: what it may become once expanded is judged against the archive itself, so that a real menu of
// any size expands while a decompression bomb is stopped before it fills the disk or the inode table.
// Tests lower them to build bombs of a few megabytes.
struct Limites
{
    // An absolute bound on the files together, holes included, for callers that want one; none by default.
    std::int64_t octets = std::numeric_limits<std::int64_t>::max();
    int entrees = 10000; // files and folders, those the entries' paths imply included
    // How much the archive may expand beyond its own size: pictures and sounds are stored compressed
    // already, and inflate little; a bomb inflates a thousand times. Always within the free space of the
    // workspace's file system.
    std::int64_t rapport = 20;
    // Room granted whatever the archive's size, for the text files of a tiny menu.
    std::int64_t marge = std::int64_t(1) << 20;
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
