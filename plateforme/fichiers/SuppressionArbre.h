#pragma once

#include "Export.h"

#include <QByteArray>
#include <QString>

// Removes `nom`, below the folder open on `parent`, with everything it holds. The walk goes from open
// folder to open folder and never through a link (a link is removed as a name), so neither the depth of the
// tree nor the system's limit on path lengths stops it, and nothing outside the tree is touched. Returns
// false when something stayed; everything else is removed all the same. A missing `nom` is no failure.
PLATEFORME_EXPORT bool supprimerArbre(int parent, const QByteArray &nom);

// The same for a path: its last component below the folder that holds it.
PLATEFORME_EXPORT bool supprimerArbre(const QString &chemin);
