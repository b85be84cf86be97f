#pragma once

#include "InfoBouton.h"
#include "ecran/FacteursEcran.h"

#include <QString>

// Writes the preview of an unpacked menu as a PNG file ("-": standard output), fitted within taille ×
// taille pixels when taille is above 0, through the preview module, loaded here from beside our private
// libraries. Throws Erreur, also when the module cannot be loaded.
void ecrireApercuParModule(const QString &dossierTravail, const Menu &menu, const FacteursEcran &facteurs,
                           const QString &fichierPng, int taille);
