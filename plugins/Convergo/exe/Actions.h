#pragma once

#include <QString>

// What the window's buttons do, apart from the widgets. Each throws Erreur on failure.

// A folder of the temporary folder named by the second of the day, followed by "tmpexe/".
QString RepTempExe();

// What a folder made here is for. The temporary folder of "Ouvrir avec KEL" is the user's alone, like the
// library's workspace. A project folder that is there already may be the one an earlier try left: the
// user is told so, and what to do.
enum class Dossier
{
    Projet,
    Temporaire
};

// Creates the folder (one level), then has the conversion library convert the file into it: one tKEL
// object, one call, released. Returns the project path, or an empty text when the library has already told
// the user why it failed. Creation fails, naming the cause, when the folder already exists, when its parent
// does not or when the parent may not be written. The folder stays whatever happens next, even empty after a
// failed conversion: the window never removes a folder.
QString convertirDansNouveauDossier(const QString &fichierQmb, const QString &dossier, Dossier role);

// Starts KEL on the project, without a shell: the program and the project path stay one argument each. A
// program that cannot be run is told with the cause its start got (missing, not executable...).
void lancerKEL(const QString &cheminKEL, const QString &projet);
