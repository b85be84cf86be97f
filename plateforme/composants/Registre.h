#pragma once

#include "Export.h"

#include <QString>
#include <QStringList>

// The registry of component classes: which library serves which class identity, one
// "identity=absolute library path" line per class under "[Classes]" of passerel/composants.ini.
// The user's file ($XDG_CONFIG_HOME) is the one written; an installed system adds its own under
// $XDG_CONFIG_DIRS, read after the user's, so that the user's entry wins.
namespace Registre {

// The user's file.
PLATEFORME_EXPORT QString cheminFichier();

// Records the library under each class identity. Throws Erreur when the file cannot be written.
PLATEFORME_EXPORT void inscrire(const QStringList &classes, const QString &bibliotheque);
PLATEFORME_EXPORT void desinscrire(const QStringList &classes);

// The library registered for the class, the user's entry first, or an empty text.
PLATEFORME_EXPORT QString bibliothequeDe(const QString &classe);

} // namespace Registre
