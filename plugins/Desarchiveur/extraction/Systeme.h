#pragma once

#include "Descripteur.h"
#include "erreurs/CausesSysteme.h"

#include <QByteArray>
#include <QString>

// The few system calls every step of the extraction shares.

// Refuses the archive because the system would not let `chemin` be read or written, errno being `cause`.
[[noreturn]] void echecSysteme(const QString &chemin, int cause);

// The bytes of one path component on disk: names are always written as UTF-8.
inline QByteArray nomSurDisque(const QString &composant)
{
    return composant.toUtf8();
}

// The sub-folder `nom` of the folder open on `parent`, never through a link; not valide(), errno set, when
// it cannot be opened.
Descripteur ouvrirSousDossier(int parent, const QString &nom);
