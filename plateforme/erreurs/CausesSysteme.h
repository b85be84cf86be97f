#pragma once

#include "Erreur.h"
#include "Export.h"

#include <QString>

// The one translation of the system's error numbers (errno) into the catalogue and into French, for every
// part that reports what the system refused. The system's own words are English under most locales.

// The failure of the catalogue that the error number stands for.
PLATEFORME_EXPORT Echec echecDe(int numero);

// The error number as a short French phrase, "le disque est plein".
PLATEFORME_EXPORT QString causeSysteme(int numero);

// A refusal of the system while doing `action` ("En écrivant") on `chemin`:
// "Disque plein. En écrivant « /a/b.bmp » : le disque est plein."
PLATEFORME_EXPORT Erreur erreurSysteme(int numero, const QString &action, const QString &chemin);
