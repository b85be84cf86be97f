#pragma once

#include "InfoBouton.h"
#include "ecran/FacteursEcran.h"

#include <QImage>
#include <QString>

// The menu's background with each button's rectangle, as large as its bitmaps, and its number drawn over
// it, so that a user sees at a glance what the project will hold. Digits are drawn from a font of our own:
// no font is looked for, and no display either. `image` is the background's own size when `fond` was
// scaled from it; the buttons follow.
QImage dessinerApercu(const QImage &fond, const Menu &menu, const FacteursEcran &facteurs, QSize image = {});

// The same for an unpacked menu, fitted within taille × taille pixels when taille is above 0, written whole
// or not at all as a PNG file, or to standard output for "-". Throws Erreur.
void ecrireApercu(const QString &dossierTravail, const Menu &menu, const FacteursEcran &facteurs,
                  const QString &fichierPng, int taille);
