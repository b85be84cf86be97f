#pragma once

#include "Export.h"

#include <cstddef>

// Writes all of `taille` bytes to `fd` at its current offset, through interruptions and short writes, and
// through a descriptor left non-blocking by whoever handed it over (it waits for room, never spins).
// 0, or the errno of the call that failed (EIO for a write that took nothing).
PLATEFORME_EXPORT int ecrireEntier(int fd, const char *octets, std::size_t taille);
