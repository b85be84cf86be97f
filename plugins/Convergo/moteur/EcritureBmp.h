#pragma once

#include <QByteArray>
#include <QImage>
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

// 24-bit BMP files made straight from the rows of an RGB32 source: the same bytes as QImage::save(...,
// "BMP") gives for the surface the zone describes, without building that surface.
class EcrivainBmp
{
public:
    // The resolution written in the header is the one QImage gives a new picture, which follows the
    // screen: read once here rather than for every bitmap.
    EcrivainBmp();

    // Fills `fichier` with the whole file; its storage is reused from one bitmap to the next.
    void encoder(const QImage &source, const ZoneBitmap &zone, QByteArray &fichier) const;

private:
    int m_pointsParMetreX;
    int m_pointsParMetreY;
};
