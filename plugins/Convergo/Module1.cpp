/*
 * Holds one path per thread; what one thread stores, another never sees.
 */
#include "Module1.h"

namespace Module1 {
thread_local QString CheminProjet;
}
