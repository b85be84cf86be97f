#include "Decoupe.h"

#include "Textes.h"
#include "erreurs/Erreur.h"
#include "fichiers/EcritureAtomique.h"

#include <QBuffer>

#include <cstring>

namespace {

// Far above any real button, and low enough that a hostile size fails cleanly instead of exhausting memory.
constexpr qint64 PixelsMaxBitmap = qint64(64) * 1024 * 1024;

} // namespace

QImage decouper(const QImage &source, int TX, int TY, int TWidth, int THeight, const FacteursEcran &facteurs,
                const QString &nomBitmap)
{
    if (TWidth <= 0 || THeight <= 0)
        throw Erreur(
            Echec::ValeurIncorrecte,
            QStringLiteral("Le bouton de « %1 » a une largeur ou une hauteur nulle ou négative (%2 × %3).")
                .arg(nomBitmap)
                .arg(TWidth)
                .arg(THeight));
    const int largeur = facteurs.pixelsX(static_cast<float>(TWidth) * facteurs.horizontal);
    const int hauteur = facteurs.pixelsY(static_cast<float>(THeight) * facteurs.horizontal);
    if (largeur <= 0 || hauteur <= 0 || qint64(largeur) * hauteur > PixelsMaxBitmap)
        throw Erreur(Echec::MemoireInsuffisante,
                     QStringLiteral("Le bouton de « %1 » est trop grand pour être découpé (%2 × %3 pixels).")
                         .arg(nomBitmap)
                         .arg(largeur)
                         .arg(hauteur));
    QImage surface(largeur, hauteur, QImage::Format_RGB32);
    if (surface.isNull())
        throw Erreur(Echec::MemoireInsuffisante, nomBitmap);
    surface.fill(Qt::white);

    // Only the part of the rectangle that lies on the picture is copied, row by row.
    const int x0 = std::max(TX, 0);
    const int x1 = std::min({TX + TWidth, source.width(), TX + largeur});
    const int y0 = std::max(TY, 0);
    const int y1 = std::min({TY + THeight, source.height(), TY + hauteur});
    for (int y = y0; y < y1 && x0 < x1; ++y)
        std::memcpy(surface.scanLine(y - TY) + (x0 - TX) * 4, source.constScanLine(y) + x0 * 4,
                    static_cast<size_t>(x1 - x0) * 4);
    return surface;
}

void Decoupeur::CreerImage(const QString &FichierSource, qint16 TX, qint16 TY, qint16 TWidth, qint16 THeight,
                           const QString &FichierDest)
{
    const QString nom = DChe2(FichierDest);
    m_statut.mess(QStringLiteral("Découpage ") + nom + QStringLiteral(" ..."));
    const QImage bitmap = decouper(m_images.image(FichierSource), TX, TY, TWidth, THeight, m_facteurs, nom);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    if (!bitmap.save(&tampon, "BMP"))
        throw Erreur(Echec::ErreurEntreeSortie, nom);
    ecrireAtomiquement(FichierDest, octets);
}
