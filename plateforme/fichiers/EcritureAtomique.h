#pragma once

#include "Export.h"

#include <QByteArray>
#include <QString>

// Files are written whole or not at all: the content goes to a temporary file beside the target, flushed,
// then renamed onto the target, so that a failure never leaves a partial file nor destroys the earlier
// one. A target that is read-only is protected: it is refused, not replaced. Both throw Erreur on failure.
// What a conversion writes goes through its Livraison instead.

PLATEFORME_EXPORT void ecrireAtomiquement(const QString &chemin, const QByteArray &contenu);
// The bytes go from file to file inside the kernel, never through this process's memory.
PLATEFORME_EXPORT void copierAtomiquement(const QString &source, const QString &destination);

// The source opened for a copy: a regular file, or Erreur FichierIntrouvable. The caller closes it.
int ouvrirSource(const QString &source);
