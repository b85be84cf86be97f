#pragma once

#include <QString>

// What the window's buttons do, apart from the widgets. Each throws Erreur on failure.

// A folder of the temporary folder named by the second of the day, followed by "tmpexe/".
QString RepTempExe();

// Creates one folder level; fails when it already exists or its parent does not.
void creerDossier(const QString &chemin);

// Has the conversion library convert the file into the folder: one tKEL object, one call, released.
// Returns the project path, or an empty text when the library has already told the user why it failed.
QString convertirAvecConvergo(const QString &fichierQmb, const QString &dossier);

// Starts KEL on the project, without a shell: the program and the project path stay one argument each.
void lancerKEL(const QString &cheminKEL, const QString &projet);
