#pragma once

#include "Export.h"

#include <QByteArray>
#include <QString>

// Files are written whole or not at all: the content goes to a temporary file beside the target, which
// is renamed onto the target only once complete, so a failure never leaves a partial file nor destroys
// the earlier one. A target that is read-only is protected: it is refused, not replaced.
// Both throw Erreur on failure.
PLATEFORME_EXPORT void ecrireAtomiquement(const QString &chemin, const QByteArray &contenu);
PLATEFORME_EXPORT void copierAtomiquement(const QString &source, const QString &destination);
