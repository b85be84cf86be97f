#pragma once

#include "InfoBouton.h"
#include "ecran/FacteursEcran.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The menu's background with each button's rectangle, as large as its bitmaps, and its number drawn over
// it, so that a user sees at a glance what the project will hold. Digits are drawn from a font of our own:
// no font is looked for, and no display either. `image` is the background's own size when `fond` was
// scaled from it; the buttons follow.
QImage dessinerApercu(const QImage &fond, const Menu &menu, const FacteursEcran &facteurs, QSize image = {});

// The picture of an unpacked menu as PNG bytes marked as ours, fitted within taille × taille pixels when
// taille is above 0: the menu as it shows (its background), or with `cadres` each button's frame and
// number over it. Throws Erreur.
QByteArray pngApercu(const QString &dossierTravail, const Menu &menu, const FacteursEcran &facteurs,
                     int taille, bool cadres);
