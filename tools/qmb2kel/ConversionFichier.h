#pragma once

#include <QString>

// What qmb2kel does with its two arguments: creates the output folder, unpacks the archive into a
// private workspace and converts it. Returns the project file's path; throws Erreur.
QString convertirFichier(const QString &fichierQmb, const QString &dossierSortie);
