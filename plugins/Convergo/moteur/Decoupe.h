#pragma once

#include "EcritureBmp.h"
#include "ImagesEtat.h"
#include "Statut.h"
#include "ecran/FacteursEcran.h"

#include <QString>

// A button's bitmap: TWidth pixels wide and THeight times the horizontal over the vertical factor
// pixels high (the height goes through twips with the horizontal factor, as the width does). Pixel
// (x, y) is the source's (TX + x, TY + y); where that lies outside the source or beyond THeight rows,
// it is white. Throws Erreur, naming nomBitmap, for a size that is not positive or too large to hold.
ZoneBitmap zoneBitmap(const QSize &source, int TX, int TY, int TWidth, int THeight,
                      const FacteursEcran &facteurs, const QString &nomBitmap);

// Cuts the button bitmaps of one run into the output folder.
class Decoupeur
{
public:
    Decoupeur(Statut &statut, ImagesEtat &images, const FacteursEcran &facteurs)
        : m_statut(statut), m_images(images), m_facteurs(facteurs)
    {
    }

    void CreerImage(const QString &FichierSource, qint16 TX, qint16 TY, qint16 TWidth, qint16 THeight,
                    const QString &FichierDest);

private:
    Statut &m_statut;
    ImagesEtat &m_images;
    FacteursEcran m_facteurs;
    qint64 m_pixels = 0; // cut so far in this run
    EcrivainBmp m_bmp;
    QByteArray m_fichier; // the last bitmap's bytes, its storage kept for the next one
};
