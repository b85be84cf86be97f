#include "EcritureBmp.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr int TailleEntete = 14 + 40;

// Rows of a 24-bit BMP are padded to a multiple of four bytes.
qsizetype octetsParLigne(int largeur)
{
    return ((qsizetype(largeur) * 24 + 31) / 32) * 4;
}

template <typename T> char *poser(char *position, T valeur)
{
    qToLittleEndian(valeur, position);
    return position + sizeof(T);
}

} // namespace

EcrivainBmp::EcrivainBmp()
{
    const QImage nouvelle(1, 1, QImage::Format_RGB32);
    m_pointsParMetreX = nouvelle.dotsPerMeterX();
    m_pointsParMetreY = nouvelle.dotsPerMeterY();
}

void EcrivainBmp::encoder(const QImage &source, const ZoneBitmap &zone, QByteArray &fichier) const
{
    const int largeur = zone.taille.width();
    const int hauteur = zone.taille.height();
    const qsizetype ligne = octetsParLigne(largeur);
    const qsizetype pixels = ligne * hauteur;
    fichier.resize(TailleEntete + pixels);

    // File header, then the 40-byte information header: bottom-up rows, no compression, no palette.
    char *p = fichier.data();
    *p++ = 'B';
    *p++ = 'M';
    p = poser<quint32>(p, quint32(TailleEntete + pixels));
    p = poser<quint32>(p, 0);
    p = poser<quint32>(p, TailleEntete);
    p = poser<quint32>(p, 40);
    p = poser<qint32>(p, largeur);
    p = poser<qint32>(p, hauteur);
    p = poser<quint16>(p, 1);
    p = poser<quint16>(p, 24);
    p = poser<quint32>(p, 0);
    p = poser<quint32>(p, quint32(pixels));
    p = poser<qint32>(p, m_pointsParMetreX);
    p = poser<qint32>(p, m_pointsParMetreY);
    p = poser<quint32>(p, 0);
    p = poser<quint32>(p, 0);

    const qsizetype blanc = qsizetype(largeur) * 3;
    const int debutCopie = zone.copie.left() - zone.origine.x();
    for (int y = 0; y < hauteur; ++y) {
        auto *rangee = reinterpret_cast<uchar *>(p + (hauteur - 1 - y) * ligne);
        std::memset(rangee, 0xFF, size_t(blanc));
        std::memset(rangee + blanc, 0, size_t(ligne - blanc));
        const int ys = zone.origine.y() + y;
        if (ys < zone.copie.top() || ys > zone.copie.bottom())
            continue;
        const auto *pixel = reinterpret_cast<const QRgb *>(source.constScanLine(ys)) + zone.copie.left();
        uchar *cible = rangee + qsizetype(debutCopie) * 3;
        for (int x = 0; x < zone.copie.width(); ++x, ++pixel) {
            *cible++ = uchar(qBlue(*pixel));
            *cible++ = uchar(qGreen(*pixel));
            *cible++ = uchar(qRed(*pixel));
        }
    }
}
