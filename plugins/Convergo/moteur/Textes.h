#pragma once

#include <QString>

// Small text helpers of the conversion run. Paths use "/" as their only separator.

// True when tot is longer than av and begins with it, ignoring case.
bool gauche(const QString &tot, const QString &av);

// Everything up to and including the last "/" of Che_Fich; empty when it has none.
QString DChe(const QString &Che_Fich);

// Everything after the last "/" of Che_Fich; the whole text when it has none.
QString DChe2(const QString &Che_Fich);
