#pragma once

#include <QString>

// A number line of the project file: a blank or a minus sign, the absolute value to at most seven
// significant digits without trailing zeros (the locale's decimal separator before a fraction), then a
// blank. 150 gives " 150 ", -30 gives "-30 ".
QString ligneNombre(float valeur, const QString &separateurDecimal);
