/*
 * Paints the program's pictures with QPainter instead of loading them. Each picture is a lambda
 * passed to dessiner, which prepares a transparent image and a scaled painter, so coordinates are
 * in grid units whatever the size asked. The EnTaille functions return full colour; the other
 * three draw at 32 pixels and reduce the result through en256Couleurs.
 */
#include "Icones.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// Drawings are made on a 32 x 32 grid and scaled, so that every size is drawn, not stretched.
QImage dessiner(int taille, const std::function<void(QPainter &)> &dessin)
{
    QImage image(taille, taille, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    // Pen widths are scaled with the shapes: at taille 64 the factor is 2 and a 1.5 pen covers 3
    // pixels. The divisor is a double, so 48 gives 1.5 and not 1.
    peintre.scale(taille / 32.0, taille / 32.0);
    dessin(peintre);
    peintre.end();
    return image;
}

QImage en256Couleurs(const QImage &image)
{
    // The palette format has no smooth edges against the background: the threshold makes each
    // half-transparent pixel either opaque or clear.
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdAlphaDither);
}

// A sheet with a folded corner, the shape both documents share.
QPainterPath feuille(const QRectF &cadre)
{
    QPainterPath chemin;
    const qreal pli = cadre.width() / 3;
    chemin.moveTo(cadre.topLeft());
    chemin.lineTo(cadre.right() - pli, cadre.top());
    chemin.lineTo(cadre.right(), cadre.top() + pli);
    chemin.lineTo(cadre.bottomRight());
    chemin.lineTo(cadre.bottomLeft());
    chemin.closeSubpath();
    return chemin;
}

// The head's strokes both run back to the left of the tip, so it only suits an arrow pointing
// right.
void fleche(QPainter &peintre, QPointF de, QPointF a, const QColor &couleur)
{
    peintre.setPen(QPen(couleur, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    peintre.drawLine(de, a);
    peintre.drawLine(a, a + QPointF(-5, -5));
    peintre.drawLine(a, a + QPointF(-5, 5));
}

} // namespace

namespace Icones {

QImage programmeEnTaille(int taille)
{
    return dessiner(taille, [](QPainter &p) {
        p.setPen(QPen(QColor(0x5a, 0x36, 0x0c), 1.5));
        p.setBrush(QColor(0xf0, 0x9a, 0x2c));
        p.drawPath(feuille({3, 2, 16, 21}));
        p.setPen(QPen(QColor(0x12, 0x3a, 0x5c), 1.5));
        p.setBrush(QColor(0x3f, 0x8f, 0xc9));
        p.drawPath(feuille({13, 9, 16, 21}));
        fleche(p, {6, 27}, {20, 27}, QColor(0x1e, 0x6b, 0x2e));
    });
}

QImage menuQmbEnTaille(int taille)
{
    return dessiner(taille, [](QPainter &p) {
        p.setPen(QPen(QColor(0x5a, 0x36, 0x0c), 1.5));
        p.setBrush(QColor(0x1d, 0x3d, 0x5c));
        p.drawRoundedRect(QRectF(2, 4, 28, 24), 3, 3);
        p.setBrush(QColor(0xf0, 0x9a, 0x2c));
        // Bars start at 8, 14.5 and 21; each is 4.5 high, which leaves gaps of 2 and ends the last
        // at 25.5, inside the panel.
        for (int rang = 0; rang < 3; ++rang)
            p.drawRoundedRect(QRectF(7, 8 + rang * 6.5, 18, 4.5), 1.5, 1.5);
    });
}

QImage programme()
{
    return en256Couleurs(programmeEnTaille(32));
}

QImage menuQmb()
{
    return en256Couleurs(menuQmbEnTaille(32));
}

QImage projetKel()
{
    return en256Couleurs(dessiner(32, [](QPainter &p) {
        p.setPen(QPen(QColor(0x12, 0x3a, 0x5c), 1.5));
        p.setBrush(Qt::white);
        p.drawPath(feuille({5, 2, 22, 28}));
        p.setPen(QPen(QColor(0x3f, 0x8f, 0xc9), 2.5, Qt::SolidLine, Qt::RoundCap));
        for (int ligne = 0; ligne < 4; ++ligne)
            p.drawLine(QPointF(10, 13 + ligne * 4.5), QPointF(ligne % 2 ? 18 : 22, 13 + ligne * 4.5));
        p.setBrush(QColor(0x1e, 0x6b, 0x2e));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(10, 7), 2.5, 2.5);
    }));
}

} // namespace Icones
