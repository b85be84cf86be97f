#pragma once

#include "Echec.h"
#include "Export.h"

#include <QString>

// A name between French quotation marks, as every error text shows it: « name ». Control characters
// (tab, line ends, ESC, BEL...) are shown escaped, \t, \n, \r or \xNN, never sent raw to a terminal
// or a box; so is a byte of a file name that is not UTF-8 (NomsLocaux), \xE9.
PLATEFORME_EXPORT QString citer(const QString &nom);

// Text from a menu made visible as citer shows it, without the quotation marks.
PLATEFORME_EXPORT QString visible(const QString &texte);

// The French description of a failure, as a user reads it.
PLATEFORME_EXPORT QString descriptionDe(Echec echec);

// A library's own words about a failure, often English, to put after the French description that leads:
// " Détail : words".
PLATEFORME_EXPORT QString detailTechnique(const QString &motsDeLaBibliotheque);
