#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The background a preview draws on.
struct Fond
{
    QImage image;  // at the preview's size
    QSize entiere; // the picture's own size
};

// The picture decoded by the decoding helper, fitted within taille × taille pixels when taille is above 0,
// never enlarged. A picture far larger than the preview is decoded at 1/2, 1/4 or 1/8 of its size through
// the scaled inverse DCT, as long as that stays four times as large as the preview, so that the
// smoothing that ends the scaling averages the reduced transform's ringing away. Throws Erreur.
Fond lireFond(const QString &chemin, int taille);
