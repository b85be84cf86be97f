/*
 * Draws a window's border and caption inside the window itself, and lets the caption drag it. The
 * constructor fixes the window's size from the inside wanted and places the inner widget below the
 * caption. Painting and mouse presses take the caption's rectangle from the same function, so the
 * strip drawn is the strip that drags.
 */
#include "CadreOutil.h"

#include "FenetreConversion.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

using namespace FenetreConversion;

CadreOutil::CadreOutil(QWidget *fenetre, QSize interieur) : QWidget(fenetre), m_interieur(new QWidget(this))
{
    const QSize exterieur = interieur + QSize(CadreLargeurPixels, CadreHauteurPixels);
    fenetre->setFixedSize(exterieur);
    setGeometry(QRect(QPoint(0, 0), exterieur));
    m_interieur->setGeometry(BordurePixels, BordurePixels + BarreTitrePixels, interieur.width(),
                             interieur.height());
}

QRect CadreOutil::barreTitre() const
{
    return {BordurePixels, BordurePixels, width() - CadreLargeurPixels, BarreTitrePixels};
}

// The caption shows whether the window is the active one.
bool CadreOutil::event(QEvent *evenement)
{
    if (evenement->type() == QEvent::WindowActivate || evenement->type() == QEvent::WindowDeactivate)
        update();
    return QWidget::event(evenement);
}

void CadreOutil::paintEvent(QPaintEvent *)
{
    QPainter peintre(this);
    peintre.fillRect(rect(), palette().window());
    peintre.setPen(palette().color(QPalette::Dark));
    // A one-pixel pen draws the right and bottom edges one pixel past the rectangle: without the
    // -1 they would fall outside the widget.
    peintre.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect barre = barreTitre();
    const bool active = window()->isActiveWindow();
    peintre.fillRect(barre, palette().color(active ? QPalette::Highlight : QPalette::Mid));
    QFont police = font();
    police.setBold(true);
    police.setPixelSize(BarreTitrePixels - 6);
    peintre.setFont(police);
    peintre.setPen(palette().color(active ? QPalette::HighlightedText : QPalette::Window));
    const QRect texte = barre.adjusted(3, 0, -3, 0);
    peintre.drawText(
        texte, Qt::AlignLeft | Qt::AlignVCenter,
        peintre.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, texte.width()));
}

void CadreOutil::mousePressEvent(QMouseEvent *evenement)
{
    // windowHandle() is null until the window has a native one; such a press is handled like one
    // outside the caption.
    if (evenement->button() == Qt::LeftButton && barreTitre().contains(evenement->position().toPoint()) &&
        window()->windowHandle()) {
        window()->windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(evenement);
}
