#pragma once

#include "ImagesEtat.h"
#include "Statut.h"
#include "ZoneBitmap.h"
#include "ecran/FacteursEcran.h"
#include "fichiers/Livraison.h"

#include <QSize>
#include <QString>

#include <deque>
#include <vector>

// A button's bitmap: TWidth pixels wide and THeight times the horizontal over the vertical factor
// pixels high (the height goes through twips with the horizontal factor, as the width does). Pixel
// (x, y) is the source's (TX + x, TY + y); where that lies outside the source or beyond THeight rows,
// it is white. Throws Erreur, naming nomBitmap, for a size that is not positive.
ZoneBitmap zoneBitmap(const QSize &source, int TX, int TY, int TWidth, int THeight,
                      const FacteursEcran &facteurs, const QString &nomBitmap);

// Cuts the button bitmaps of one run into the output folder, in two steps: each bitmap is checked as
// Btn.ini names it, so that a menu that cannot be converted is refused before anything is written; then
// all are written, each state picture decoded once.
class Decoupeur
{
public:
    Decoupeur(Statut &statut, ImagesEtat &images, const FacteursEcran &facteurs)
        : m_statut(statut), m_images(images), m_facteurs(facteurs)
    {
    }

    // Checks, in this order, the picture's header, the bitmap's size and the bytes the run's bitmaps would
    // write together, and keeps the bitmap for ecrire(). Throws Erreur.
    void CreerImage(const QString &FichierSource, qint16 TX, qint16 TY, qint16 TWidth, qint16 THeight,
                    const QString &FichierDest);

    // The bitmaps kept since the last call are one button's: progression counts buttons.
    void boutonLu();

    // A picture the project copies as it is: read to its end even when no bitmap is cut from it, so that
    // a copy of a truncated or damaged picture is refused as a cut from it would be.
    void lireEntiere(const QString &FichierSource);

    // The bitmaps kept, with the size of their files.
    std::vector<Livraison::Cible> cibles() const;

    // Writes the bitmaps kept into `livraison`, the state pictures decoded side by side by the run's
    // decoding helper; the status text names each bitmap in the order Btn.ini gave them. Throws Erreur.
    void ecrire(Livraison &livraison) { couper(&livraison); }
    // The same decoding, each bitmap's rows dropped: what ecrire would refuse, without writing anything.
    void decoder() { couper(nullptr); }

private:
    void couper(Livraison *livraison);

    Statut &m_statut;
    ImagesEtat &m_images;
    FacteursEcran m_facteurs;
    struct BitmapPrevu
    {
        QString source;
        SessionDecodage::Bitmap bitmap;
    };

    qint64 m_octets = 0; // of the bitmaps kept
    std::deque<BitmapPrevu> m_bitmaps;
    std::vector<QString> m_entieres;
    std::vector<size_t> m_finsBoutons; // per button, the number of bitmaps kept up to its last
};
