#pragma once

#include <QString>
#include <QStringView>

// Text measured as a terminal draws it, by the C library's wcwidth: East Asian wide characters take two
// columns, combining marks none, everything else one. Whatever the locale: what is drawn is UTF-8.

int colonnes(QStringView texte);

// The text within `largeur` columns: whole if it fits, else its start and end around "...", cut between
// characters, a combining mark kept with the character it marks on the left side.
QString eliderAuMilieu(const QString &texte, int largeur);
