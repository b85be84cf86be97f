#pragma once

#include "Export.h"

#include <QString>

// Our helper programs live beside our private libraries: in the build's lib/, or in lib/passerel/ once
// installed. They are found from where this library itself was loaded, never through PATH, so that what
// runs is ours whatever the folder or the environment the program was started from.
PLATEFORME_EXPORT QString cheminAuxiliaire(const QString &nom);
