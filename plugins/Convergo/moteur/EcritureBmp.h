#pragma once

#include "ecran/FacteursEcran.h"
#include "fichiers/Livraison.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

// What a button's bitmap shows: a picture of `taille` whose pixel (x, y) is the source's
// (origine.x + x, origine.y + y) when that point lies in `copie`, white otherwise.
struct ZoneBitmap
{
    QSize taille;
    QPoint origine;
    QRect copie; // in the source's coordinates, inside both the source and the bitmap
};

constexpr int EnteteBmp = 14 + 40;

// The size of the 24-bit BMP file of a picture of `taille`.
qint64 tailleBmp(const QSize &taille);

// One button bitmap written straight to its file, the same bytes as QImage::save(..., "BMP") gives for
// the surface the zone describes: the file is made at its final size in `livraison`, with its header and
// its white rows at once, and the rows taken from the source as they are decoded, each once. Throws Erreur.
class BitmapEnEcriture
{
public:
    // The resolution written in the header is the one the screen gives a new picture.
    BitmapEnEcriture(Livraison &livraison, const QString &destination, const ZoneBitmap &zone,
                     const FacteursEcran &ecran);

    // The source's rows ys to ys + nombre - 1, inside zone.copie: row ys + k as BGR bytes from column
    // zone.copie.left(), at premiere + k * pas.
    void ecrireLignes(int ys, int nombre, const uchar *premiere, qsizetype pas);
    // Once every row of zone.copie is written: the file is complete, to be named at the delivery.
    void terminer();

private:
    ZoneBitmap m_zone;
    Livraison::Fichier m_fichier;
    std::array<char, EnteteBmp> m_entete;
    bool m_enteteEcrit = false;
};
