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

qint64 EcrivainBmp::tailleFichier(const ZoneBitmap &zone)
{
    return TailleEntete + qint64(octetsParLigne(zone.taille.width())) * zone.taille.height();
}

void EcrivainBmp::preparer(const ZoneBitmap &zone, QByteArray &fichier) const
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
    if (blanc == ligne) {
        std::memset(p, 0xFF, size_t(pixels));
        return;
    }
    for (int y = 0; y < hauteur; ++y, p += ligne) {
        std::memset(p, 0xFF, size_t(blanc));
        std::memset(p + blanc, 0, size_t(ligne - blanc));
    }
}

void EcrivainBmp::copierLigne(const ZoneBitmap &zone, int ys, const uchar *bgr, QByteArray &fichier)
{
    const int y = ys - zone.origine.y();
    const qsizetype ligne = octetsParLigne(zone.taille.width());
    char *rangee = fichier.data() + TailleEntete + (zone.taille.height() - 1 - y) * ligne;
    std::memcpy(rangee + qsizetype(zone.copie.left() - zone.origine.x()) * 3, bgr,
                size_t(zone.copie.width()) * 3);
}
