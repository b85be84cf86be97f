#pragma once

#include "Bmp.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// What a button's bitmap shows: a picture of `taille` whose pixel (x, y) is the source's
// (origine.x + x, origine.y + y) when that point lies in `copie`, white otherwise. The decoding helper
// writes its rows (ZoneDecoupe); the caller makes its file at its size.
struct ZoneBitmap
{
    QSize taille;
    QPoint origine;
    QRect copie; // in the source's coordinates, inside both the source and the bitmap
};

// The size of the 24-bit BMP file of a picture of `taille`.
inline qint64 tailleBmp(const QSize &taille)
{
    return tailleFichierBmp(taille.width(), taille.height());
}

// The same zone as the decoding helper is given it.
inline ZoneDecoupe zoneDecoupe(const ZoneBitmap &zone)
{
    return {zone.taille.width(),
            zone.taille.height(),
            zone.origine.x(),
            zone.origine.y(),
            {zone.copie.x(), zone.copie.y(), zone.copie.width(), zone.copie.height()}};
}
