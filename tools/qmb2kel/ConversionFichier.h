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
    bool nul = false;    // project paths are written NUL-terminated, so a line feed in one is no harm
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

// The same run up to its writes: unpacks, reads and checks the menu, checks the output folder as writing
// into it would (none when `dossierSortie` is empty), and decodes every bitmap the conversion would cut,
// keeping none. Writes nothing outside its workspace; throws as convertirFichier.
void verifierFichier(const QString &fichierQmb, const QString &dossierSortie, const Reglages &reglages,
                     const Progression &progression = {}, const Avertissement &avertissement = {});

// Reading alone: unpacks Btn.ini and the background into a private workspace, reads Btn.ini and checks the
// menu, then hands the menu and the workspace that holds its background to `lu`. Throws as
// convertirFichier.
void examinerFichier(const QString &fichierQmb, const Reglages &reglages,
                     const std::function<void(const Menu &menu, const QString &dossierTravail)> &lu = {});
