#pragma once

#include <QString>

class ProjetsEnAttente;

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
    // In a batch, the project file is left there under its temporary name, to be made durable with the
    // batch's others; alone, the run makes it durable and names it itself.
    ProjetsEnAttente *projetsEnAttente = nullptr;
    Portee portee = Portee::Ecrire;
};
