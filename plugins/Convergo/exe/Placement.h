#pragma once

#include "ecran/FacteursEcran.h"

#include <QString>
#include <QWidget>

class QPushButton;

// Controls are placed as the design draws them: in twips, relative to the inside of their container,
// under their design names. A click gives a control the focus, the Tab key never does: the design keeps
// every control out of the tab order.
template <class Controle>
Controle *placer(Controle *controle, const char *nom, float gauche, float haut, float largeur, float hauteur)
{
    const FacteursEcran f = FacteursEcran::courants();
    controle->setObjectName(QString::fromLatin1(nom));
    controle->setGeometry(f.pixelsX(gauche), f.pixelsY(haut), f.pixelsX(largeur), f.pixelsY(hauteur));
    controle->setFocusPolicy(controle->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
    return controle;
}

// What a screen reader says of a control: what it is and what it is for. The design's captions stay
// ("...", "Valider"); these texts are heard, not seen.
void decrire(QWidget *controle, const QString &nom, const QString &description);

// A button that Enter presses only while it is the window's default one.
QPushButton *bouton(QWidget *parent, const QString &texte);
