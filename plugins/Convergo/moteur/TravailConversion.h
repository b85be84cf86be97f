#pragma once

#include <QString>

class Livraison;

// How far a run goes: reading and checking Btn.ini, then either decoding every picture as writing would
// but keeping nothing, or writing the project.
enum class Portee
{
    Lire,
    Verifier,
    Ecrire,
};

// One conversion job: the workspace holding the expanded archive and the output folder, both ending
// with "/".
struct TravailConversion
{
    QString repTravail;
    QString repSortie;
    // What the run writes goes there, to be delivered or taken back by its owner; without one, the run
    // delivers its own, and a failure keeps its new files complete but restores any file it replaced.
    Livraison *livraison = nullptr;
    Portee portee = Portee::Ecrire;
};
