#pragma once

#include <QString>

class Livraison;

// One conversion job: the workspace holding the expanded archive and the output folder, both ending
// with "/".
struct TravailConversion
{
    QString repTravail;
    QString repSortie;
    // What the run writes goes there, to be delivered or taken back by its owner; without one, the run
    // delivers its own, and a failure keeps its new files complete but restores any file it replaced.
    Livraison *livraison = nullptr;
};
