#pragma once

#include "Export.h"

#include <QString>
#include <QStringList>

// The registry of component classes: which library serves which class identity, one
// "identity=absolute library path" line per class under "[Classes]" of passerel/composants.ini.
// The user's file ($XDG_CONFIG_HOME) is the one written; a system may add its own under $XDG_CONFIG_DIRS,
// read after the user's, so that the user's entry wins. Last comes the one an installation holds beside
// our private libraries, which names libraries of that folder, so that an installation works wherever it
// lies, for a user who registered nothing.
namespace Registre {

// The user's file.
PLATEFORME_EXPORT QString cheminFichier();

// Records the library under each class identity. Throws Erreur when the file cannot be written.
PLATEFORME_EXPORT void inscrire(const QStringList &classes, const QString &bibliotheque);
PLATEFORME_EXPORT void desinscrire(const QStringList &classes);

// The library registered for the class, the user's entry first, or an empty text.
PLATEFORME_EXPORT QString bibliothequeDe(const QString &classe);

// The library that the registry of the installation folder `dossier` names for the class, in that folder,
// or an empty text. Only a file name counts: a path there would lead outside the folder.
PLATEFORME_EXPORT QString bibliothequeInstallee(const QString &dossier, const QString &classe);

} // namespace Registre
