#pragma once

#include "InfoBouton.h"
#include "SuiviConversion.h"
#include "ecran/FacteursEcran.h"

#include <QString>

#include <functional>

class Livraison;

// How qmb2kel converts, whatever the menu.
struct Reglages
{
    FacteursEcran facteurs;
    bool forcer = false; // write into a folder that holds another menu's project all the same
};

// What qmb2kel does with a menu and its output folder: creates the folder, unpacks the archive into a
// private workspace and converts it. Returns the project file's path; throws Erreur, or Interruption
// after a signal. Unless it succeeds, what it wrote and the folders it made are taken back. Warnings go to
// `avertissement`, or else to standard error.
QString convertirFichier(const QString &fichierQmb, const QString &dossierSortie, const Reglages &reglages,
                         const Progression &progression = {}, const Avertissement &avertissement = {});

// The same within a batch: what the run writes, and the folder it makes, go into `livraison`, for the
// caller to deliver with the batch's others or to take back.
QString convertirEnAttente(const QString &fichierQmb, const QString &dossierSortie, const Reglages &reglages,
                           const Progression &progression, const Avertissement &avertissement,
                           Livraison &livraison);

// Everything but writing: unpacks the archive into a private workspace, reads Btn.ini and checks the
// menu, then hands the menu and the workspace that holds its pictures to `lu`. Throws as convertirFichier.
void examinerFichier(const QString &fichierQmb, const Reglages &reglages,
                     const std::function<void(const Menu &menu, const QString &dossierTravail)> &lu = {});
