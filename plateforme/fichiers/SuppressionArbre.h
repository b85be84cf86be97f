#pragma once

#include "Export.h"
#include "SuppressionDansDossier.h"

#include <QByteArray>
#include <QString>

inline bool supprimerArbre(int parent, const QByteArray &nom)
{
    return supprimerArbre(parent, nom.constData());
}

// The same for a path: its last component below the folder that holds it.
PLATEFORME_EXPORT bool supprimerArbre(const QString &chemin);
