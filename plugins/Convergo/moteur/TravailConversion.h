#pragma once

#include <QString>

class ProjetsEnAttente;

// One conversion job: the workspace holding the expanded archive and the output folder, both ending
// with "/".
struct TravailConversion
{
    QString repTravail;
    QString repSortie;
    // In a batch, the project file is left there under its temporary name, to be made durable with the
    // batch's others; alone, the run makes it durable and names it itself.
    ProjetsEnAttente *projetsEnAttente = nullptr;
};
