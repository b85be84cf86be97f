#pragma once

#include <QString>

// The whole help, in French, no line wider than 80 columns; its list of options made from the table.
QString texteAide(int processeurs);
