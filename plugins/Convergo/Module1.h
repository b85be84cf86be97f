#pragma once

#include <QString>

namespace Module1 {
// The full path of the last project file written by this library; empty when it loads, never cleared.
// One per calling thread.
extern thread_local QString CheminProjet;
} // namespace Module1
