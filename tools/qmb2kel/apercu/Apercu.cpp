/*
 * Draws the preview of a menu and encodes it as PNG in memory. The background is located in the
 * working folder and read at the requested size; frames and numbers are then drawn over it if
 * asked for, and the mark is set on the image just before encoding. Button positions are in pixels
 * of the full background, so its original size travels along with the scaled picture to place
 * them.
 */
#include "Apercu.h"

#include "CibleApercu.h"

#include "Fond.h"
#include "NomsConnus.h"
#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"
#include "fichiers/FichiersConnus.h"

#include <QBuffer>
#include <QPainter>

#include <array>
#include <cstring>

namespace {

// Digits on a grid of 3 × 5 cells, one row a line from the top, the high bit on the left.
constexpr std::array<std::array<unsigned char, 5>, 10> Chiffres = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 3, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 2, 2},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

// A digit takes four cells across, three for its shape and one as a gap, plus one cell of margin
// on the left; five rows get a margin above and below. With cellule at 2, "12" fills (2 × 4 + 1) ×
// 2 = 18 by 14 pixels. The number must not be negative: a minus sign has no entry in Chiffres.
void ecrireNombre(QPainter &peintre, QPoint origine, int numero, int cellule)
{
    const QString texte = QString::number(numero);
    const QRect fond(origine, QSize((int(texte.size()) * 4 + 1) * cellule, 7 * cellule));
    peintre.fillRect(fond, Qt::black);
    for (qsizetype c = 0; c < texte.size(); ++c) {
        const auto &lignes = Chiffres.at(static_cast<size_t>(texte.at(c).digitValue()));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x)
                if (lignes.at(static_cast<size_t>(y)) & (4 >> x))
                    peintre.fillRect(fond.x() + (int(c) * 4 + 1 + x) * cellule, fond.y() + (1 + y) * cellule,
                                     cellule, cellule, Qt::yellow);
    }
}

QByteArray encoderPng(const QImage &image)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    if (!image.save(&tampon, "PNG"))
        throw Erreur(Echec::AccesChemin, QStringLiteral("L'aperçu ne peut pas être codé en PNG."));
    return octets;
}

} // namespace

QImage dessinerApercu(const QImage &fond, const Menu &menu, const FacteursEcran &facteurs, QSize image)
{
    QImage apercu = fond.convertToFormat(QImage::Format_RGB32);
    // The default QSize is empty and means that the background was not scaled; this also keeps the
    // divisions below from meeting a zero size given by the caller.
    if (image.isEmpty())
        image = apercu.size();
    const qreal echelleX = qreal(apercu.width()) / image.width();
    const qreal echelleY = qreal(apercu.height()) / image.height();
    QPainter peintre(&apercu);
    // Both follow the picture's height but keep a minimum: 1080 rows give a line of 4 and cells of
    // 9, 200 rows give 1 and 2.
    const int trait = std::max(1, apercu.height() / 240);
    const int cellule = std::max(2, apercu.height() / 120);
    // DernierBouton is an index, itself included. Later buttons are drawn over earlier ones where
    // they overlap.
    for (int numero = 0; numero <= menu.DernierBouton; ++numero) {
        const InfoBouton &bouton = menu.Boutons.at(static_cast<size_t>(numero));
        // As large as the bitmap cut for it: its height goes through twips with the horizontal factor.
        const int hauteur = facteurs.pixelsY(static_cast<float>(bouton.Hauteur) * facteurs.horizontal);
        // Edges are scaled and rounded, and sizes taken as their difference, so that buttons that
        // touch still touch. At a third of the size, PosX 101 and Largeur 50 give edges 34 and 50,
        // so a width of 16; rounding the width alone would give 17.
        const int gauche = qRound(bouton.PosX * echelleX);
        const int haut = qRound(bouton.PosY * echelleY);
        const QRect rectangle(gauche, haut,
                              std::max(1, qRound((bouton.PosX + bouton.Largeur) * echelleX) - gauche),
                              std::max(1, qRound((bouton.PosY + hauteur) * echelleY) - haut));
        peintre.setPen(QPen(Qt::yellow, trait, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        peintre.setBrush(Qt::NoBrush);
        // With a one-pixel pen, drawRect covers one pixel more than the rectangle's width and
        // height, hence the adjustment.
        peintre.drawRect(rectangle.adjusted(0, 0, -1, -1));
        ecrireNombre(peintre, rectangle.topLeft(), numero, cellule);
    }
    return apercu;
}

QByteArray pngApercu(const QString &dossierTravail, const Menu &menu, const FacteursEcran &facteurs,
                     int taille, bool cadres)
{
    const QString chemin = FichiersConnus(dossierTravail).chemin(NomsConnus::ImageNormale);
    if (chemin.isEmpty())
        throw Erreur(
            Echec::FichierIntrouvable,
            QStringLiteral("L'image de fond %1 manque dans l'archive.").arg(citer(NomsConnus::ImageNormale)));
    const Fond fond = lireFond(chemin, taille);
    QImage apercu = cadres ? dessinerApercu(fond.image, menu, facteurs, fond.entiere)
                           : fond.image.convertToFormat(QImage::Format_RGB32);
    // The mark is a text entry that is saved with the PNG, so it must be set before encoding.
    apercu.setText(QString::fromLatin1(CleApercu), QString::fromLatin1(ValeurApercu));
    return encoderPng(apercu);
}
