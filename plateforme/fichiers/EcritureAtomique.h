#pragma once

#include "Export.h"

#include <QByteArray>
#include <QString>

// Files are written whole or not at all: the content goes to a temporary file beside the target, which
// is renamed onto the target only once complete, so a failure never leaves a partial file nor destroys
// the earlier one. A target that is read-only is protected: it is refused, not replaced.
// Both throw Erreur on failure.

// When the content must be on disk, should the machine stop right after the call.
enum class Durabilite
{
    Fichier,  // before this file replaces the target: one flush per file
    Differee, // noted, and made durable by the next Ensemble write into the same folder
    Ensemble, // after every Differee file of its folder noted since the last one, and that folder: their
              // write-back all started first, then each waited for, so that the whole costs about one
              // flush; the data of other programs is not waited for
};

PLATEFORME_EXPORT void ecrireAtomiquement(const QString &chemin, const QByteArray &contenu,
                                          Durabilite durabilite = Durabilite::Fichier);
// The bytes go from file to file inside the kernel, never through this process's memory.
PLATEFORME_EXPORT void copierAtomiquement(const QString &source, const QString &destination,
                                          Durabilite durabilite = Durabilite::Fichier);

