#pragma once

#include "Export.h"

#include <QString>
#include <QStringList>

// The per-user registry of component classes: which library serves which class identity.
// It lives in $XDG_CONFIG_HOME/passerel/composants.ini, one "identity=absolute library path" line per
// class under "[Classes]".
namespace Registre {

PLATEFORME_EXPORT QString cheminFichier();

// Records the library under each class identity. Throws Erreur when the file cannot be written.
PLATEFORME_EXPORT void inscrire(const QStringList &classes, const QString &bibliotheque);
PLATEFORME_EXPORT void desinscrire(const QStringList &classes);

// The library registered for the class, or an empty text.
PLATEFORME_EXPORT QString bibliothequeDe(const QString &classe);

} // namespace Registre
