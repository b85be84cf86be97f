#include "Decoupe.h"

#include "Textes.h"
#include "erreurs/Erreur.h"
#include "fichiers/EcritureAtomique.h"

namespace {

// Far above any real button, and low enough that a hostile size fails cleanly instead of exhausting memory.
constexpr qint64 PixelsMaxBitmap = qint64(64) * 1024 * 1024;
// All the bitmaps of one run together: far above a real menu's buttons, and low enough that a small
// archive cannot have hundreds of the largest bitmaps written, for minutes and gigabytes.
constexpr qint64 PixelsMaxConversion = qint64(64) * 1024 * 1024;

} // namespace

ZoneBitmap zoneBitmap(const QSize &source, int TX, int TY, int TWidth, int THeight,
                      const FacteursEcran &facteurs, const QString &nomBitmap)
{
    if (TWidth <= 0 || THeight <= 0)
        throw Erreur(
            Echec::ValeurIncorrecte,
            QStringLiteral("Le bouton de %1 a une largeur ou une hauteur nulle ou négative (%2 × %3).")
                .arg(citer(nomBitmap))
                .arg(TWidth)
                .arg(THeight));
    const int largeur = facteurs.pixelsX(static_cast<float>(TWidth) * facteurs.horizontal);
    const int hauteur = facteurs.pixelsY(static_cast<float>(THeight) * facteurs.horizontal);
    if (largeur <= 0 || hauteur <= 0 || qint64(largeur) * hauteur > PixelsMaxBitmap)
        throw Erreur(Echec::MemoireInsuffisante,
                     QStringLiteral("Le bouton de %1 est trop grand pour être découpé (%2 × %3 pixels).")
                         .arg(citer(nomBitmap))
                         .arg(largeur)
                         .arg(hauteur));
    // Only the part of the rectangle that lies on the picture is copied.
    const QRect copie =
        QRect(TX, TY, std::min(TWidth, largeur), std::min(THeight, hauteur)) & QRect(QPoint(0, 0), source);
    return {QSize(largeur, hauteur), QPoint(TX, TY), copie};
}

void Decoupeur::CreerImage(const QString &FichierSource, qint16 TX, qint16 TY, qint16 TWidth, qint16 THeight,
                           const QString &FichierDest)
{
    const QString nom = DChe2(FichierDest);
    m_statut.mess(QStringLiteral("Découpage ") + nom + QStringLiteral(" ..."));
    const QImage &source = m_images.image(FichierSource);
    const ZoneBitmap zone = zoneBitmap(source.size(), TX, TY, TWidth, THeight, m_facteurs, nom);
    m_pixels += qint64(zone.taille.width()) * zone.taille.height();
    if (m_pixels > PixelsMaxConversion)
        throw Erreur(
            Echec::MemoireInsuffisante,
            QStringLiteral("Les boutons du menu dépassent ensemble %1 pixels : %2 n'est pas découpé.")
                .arg(PixelsMaxConversion)
                .arg(citer(nom)));
    m_bmp.encoder(source, zone, m_fichier);
    // Each bitmap appears whole or not at all; the project file, written last, makes them durable.
    ecrireAtomiquement(FichierDest, m_fichier, Durabilite::Differee);
}
