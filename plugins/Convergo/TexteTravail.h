#pragma once

#include "TravailConversion.h"

// The job text that the conversion window carries in its Tag: the path of Btn.ini in the workspace, "|",
// the output folder. Written by tKEL, read by the window; nothing else speaks it.
namespace TexteTravail {
// The text is cut at "|": a folder holding one would send the run somewhere else. Throws Erreur.
void verifierSansBarre(const QString &dossier, const QString &role);
// Throws Erreur when either folder holds "|".
QString ecrire(const TravailConversion &travail);
// Anything after a second "|" is ignored. Throws Erreur when the text names no output folder.
TravailConversion lire(const QString &Tag);
} // namespace TexteTravail
