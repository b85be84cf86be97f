#pragma once

#include "ecran/FacteursEcran.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>

// What a button's bitmap shows: a picture of `taille` whose pixel (x, y) is the source's
// (origine.x + x, origine.y + y) when that point lies in `copie`, white otherwise.
struct ZoneBitmap
{
    QSize taille;
    QPoint origine;
    QRect copie; // in the source's coordinates, inside both the source and the bitmap
};

// 24-bit BMP files filled row by row from the source's decoded rows: the same bytes as
// QImage::save(..., "BMP") gives for the surface the zone describes, without building that surface.
class EcrivainBmp
{
public:
    // The resolution written in every header is the one the screen gives a new picture.
    explicit EcrivainBmp(const FacteursEcran &ecran)
        : m_pointsParMetreX(ecran.pointsParMetreX), m_pointsParMetreY(ecran.pointsParMetreY)
    {
    }

    // The size of the file for that zone.
    static qint64 tailleFichier(const ZoneBitmap &zone);
    // Makes `fichier` the whole file with every pixel white; its storage is reused when it has some.
    void preparer(const ZoneBitmap &zone, QByteArray &fichier) const;
    // Copies the source's row ys, given as BGR bytes from column zone.copie.left(), into its place.
    static void copierLigne(const ZoneBitmap &zone, int ys, const uchar *bgr, QByteArray &fichier);

private:
    int m_pointsParMetreX;
    int m_pointsParMetreY;
};
