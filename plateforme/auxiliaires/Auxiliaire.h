#pragma once

#include "Export.h"

#include <QString>

// Our modules live beside our private libraries (lib/passerel/), our helper programs in libexec/passerel/,
// in the build tree as once installed. Both are found from where this library itself was loaded, never
// through PATH, so that what runs is ours whatever the folder or the environment the program was started
// from.
PLATEFORME_EXPORT QString cheminAuxiliaire(const QString &nom);
PLATEFORME_EXPORT QString cheminProgrammeAuxiliaire(const QString &nom);
