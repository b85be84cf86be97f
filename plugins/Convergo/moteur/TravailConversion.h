#pragma once

#include <QString>

// One conversion job: the workspace holding the expanded archive and the output folder, both ending
// with "/".
struct TravailConversion
{
    QString repTravail;
    QString repSortie;
};
