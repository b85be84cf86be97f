#pragma once

#include "Export.h"

#include <cstddef>
#include <functional>

// Calls travail(i) for each i from 0 to n - 1, up to `largeur` at once, and returns once every call has
// returned. The calling thread takes part; the others come from threads the process keeps between calls,
// so that a run pays for its threads once. A thread the system refuses only narrows the work: the calling
// thread goes on with what is left, so every item is done, more slowly. An exception thrown by travail
// stops the items not yet started and is thrown again here once the others have returned.
PLATEFORME_EXPORT void repartir(size_t n, unsigned largeur, const std::function<void(size_t)> &travail);
