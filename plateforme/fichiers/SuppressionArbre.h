/*
 * Lets a name held in a QByteArray reach the descriptor-based removal.
 */
#pragma once

#include "SuppressionDansDossier.h"

#include <QByteArray>

inline bool supprimerArbre(int parent, const QByteArray &nom)
{
    return supprimerArbre(parent, nom.constData());
}
