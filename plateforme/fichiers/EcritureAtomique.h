#pragma once

#include "Export.h"

#include <QByteArray>
#include <QString>

// A file written whole or not at all: the content goes to a temporary file for the target (without a name
// where the file system allows it), flushed, then put in the target's place by a rename, so that a
// failure never leaves a partial file nor destroys the earlier one. A target that is read-only is
// protected: it is refused, not replaced. Throws Erreur on failure. What a conversion writes goes through
// its Livraison instead.

PLATEFORME_EXPORT void ecrireAtomiquement(const QString &chemin, const QByteArray &contenu);

// The source opened for a copy: a regular file, or Erreur FichierIntrouvable. The caller closes it.
int ouvrirSource(const QString &source);
