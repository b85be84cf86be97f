#pragma once

#include "Export.h"
#include "octets/NomsOctets.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Names by their bytes (octets/NomsOctets.h), and what Qt's file classes would ask the system, asked by
// those bytes. Links are followed.
PLATEFORME_EXPORT bool existe(const QString &chemin);
PLATEFORME_EXPORT bool estDossier(const QString &chemin);
// Absolute and cleaned, a relative path taken from the current folder's bytes.
PLATEFORME_EXPORT QString cheminAbsolu(const QString &chemin);
// Without links, "." or ".."; empty when it does not exist.
PLATEFORME_EXPORT QString cheminReel(const QString &chemin);

struct EntreeDossier
{
    QString nom;
    bool lien = false;    // a symbolic link; what follows is what it leads to
    bool dossier = false; // a folder
    bool fichier = false; // a regular file
};
// The entries of a folder but "." and "..", in the order of their bytes; none when it cannot be read.
PLATEFORME_EXPORT std::vector<EntreeDossier> lireDossier(const QString &dossier);

// A path as Qt's file dialog or a drop gives it, where a name that was not UTF-8 became U+FFFD: each such
// name is looked up in its folder by bytes, and replaced by the one entry that Qt would show the same way.
// A name that more than one entry, or none, would give is kept as it is.
PLATEFORME_EXPORT QString retrouverNomsPerdus(const QString &chemin);
