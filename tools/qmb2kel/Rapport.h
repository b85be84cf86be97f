#pragma once

#include "MenuLot.h"

#include <QByteArray>
#include <QString>

#include <vector>

// --rapport: one CSV row per menu reached (RFC 4180, UTF-8, a header line), columns menu, resultat
// (converti, échec, ignoré, vérifié), projet, erreur (its number), message, boutons, millisecondes. The
// columns menu and projet hold the paths' bytes as the system has them, UTF-8 or not. A cell that a
// spreadsheet would take for a formula (starting with =, +, -, @, a tab or a carriage return) starts
// with an apostrophe, in every column.
QByteArray rapportCsv(const std::vector<MenuLot> &menus);

// Written whole or not at all, also for a batch cut short: the rows of the menus done by then. Throws
// Erreur.
void ecrireRapport(const QString &chemin, const std::vector<MenuLot> &menus);
