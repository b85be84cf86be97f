#pragma once

#include "InfoBouton.h"
#include "ecran/FacteursEcran.h"

#include <QByteArray>
#include <QString>

// The picture of an unpacked menu as PNG bytes, fitted within taille × taille pixels when taille is above
// 0, with each button's frame and number when `cadres`, drawn by the preview module, loaded here from
// beside our private libraries. Throws Erreur, also when the module cannot be loaded.
QByteArray dessinerApercuParModule(const QString &dossierTravail, const Menu &menu,
                                   const FacteursEcran &facteurs, int taille, bool cadres);
