#include "Export.h"

// A library that exports something, but none of the entry points of a component.
extern "C" PLATEFORME_EXPORT int bonjour()
{
    return 0;
}
