// The cutter over any rectangle of a small picture, pixel by pixel.

#include "Bac.h"
#include "Cibles.h"

#include "Decoupe.h"
#include "EcritureBmp.h"
#include "erreurs/Erreur.h"

#include <QDataStream>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <array>
#include <cmath>

namespace {

// Equal and unequal factors, as screens give them.
constexpr std::array<FacteursEcran, 4> Facteurs{
    {{15.0f, 15.0f}, {15.0f, 12.0f}, {12.0f, 15.0f}, {7.5f, 15.0f}}};

// Larger bitmaps are left to the tests: one run writes no more than this.
constexpr qint64 TailleEcriteMax = qint64(64) << 20;
// Past this many pixels only some rows are compared, so that one run stays short.
constexpr qint64 PixelsCompares = 1 << 16;

bool pixelAttendu(const QImage &source, const QImage &bitmap, int x, int y, int TX, int TY, int TWidth,
                  int THeight)
{
    const int sx = TX + x;
    const int sy = TY + y;
    const bool pris =
        x < TWidth && y < THeight && sx >= 0 && sy >= 0 && sx < source.width() && sy < source.height();
    return bitmap.pixel(x, y) == (pris ? source.pixel(sx, sy) : qRgb(255, 255, 255));
}

} // namespace

// Four signed 16-bit numbers (TX, TY, TWidth, THeight), the picture's width and height (1 to 64) and the
// factors.
void decoupe(const QByteArray &entree)
{
    QDataStream flux(entree);
    qint16 TX = 0, TY = 0, TWidth = 0, THeight = 0;
    quint8 largeur = 0, hauteur = 0, facteurs = 0;
    flux >> TX >> TY >> TWidth >> THeight >> largeur >> hauteur >> facteurs;
    if (flux.status() != QDataStream::Ok)
        return;
    QImage source(largeur % 64 + 1, hauteur % 64 + 1, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 4, y * 4, 128));
    const FacteursEcran &f = Facteurs[facteurs % Facteurs.size()];

    // What the cutter writes, read back: a bitmap may be larger than Qt's default decoding limit.
    QImageReader::setAllocationLimit(1024);
    static const QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Bouton0_normal.bmp"));
    try {
        const ZoneBitmap zone =
            zoneBitmap(source.size(), TX, TY, TWidth, THeight, f, QStringLiteral("Bouton0_normal.bmp"));
        if (tailleBmp(zone.taille) > TailleEcriteMax)
            return;
        const QImage bgr = source.convertToFormat(QImage::Format_BGR888);
        // The decoding helper's writer, on a file made as the conversion makes it.
        Livraison livraison;
        Livraison::Fichier fichier = livraison.ouvrir(chemin, tailleBmp(zone.taille));
        BitmapEnEcriture ecriture(fichier.fd(), zoneDecoupe(zone), FacteursEcran{}.pointsParMetreX,
                                  FacteursEcran{}.pointsParMetreY);
        for (int y = zone.copie.top(); y <= zone.copie.bottom(); ++y)
            ecriture.ecrireLignes(y, 1, bgr.constScanLine(y) + zone.copie.left() * 3, bgr.bytesPerLine());
        fichier.terminer();
        livraison.livrer();
    } catch (const Erreur &erreur) {
        verifierErreur(erreur);
        return;
    }
    QFile fichier(chemin);
    exiger(fichier.open(QIODevice::ReadOnly), "le bitmap est écrit");
    const QImage bitmap = QImage::fromData(fichier.readAll(), "BMP").convertToFormat(QImage::Format_RGB32);
    exiger(bitmap.width() == std::lround(TWidth * f.horizontal / f.horizontal) &&
               bitmap.height() == std::lround(THeight * f.horizontal / f.vertical),
           "le bitmap a la taille du bouton en pixels");
    const int pas =
        qint64(bitmap.width()) * bitmap.height() > PixelsCompares ? std::max(1, bitmap.height() / 64) : 1;
    for (int y = 0; y < bitmap.height(); y += pas)
        for (int x = 0; x < bitmap.width(); ++x)
            exiger(pixelAttendu(source, bitmap, x, y, TX, TY, TWidth, THeight),
                   "chaque pixel vient de l'image ou est blanc");
}
