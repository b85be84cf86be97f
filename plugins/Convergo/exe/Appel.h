#pragma once

#include <QString>

// What Passerel's command line asks for.
struct Appel
{
    enum class Quoi
    {
        Fenetre,
        Aide,
        Version,
        Incorrect,
    } quoi = Quoi::Fenetre;
    QString fichier;
    QString raison; // when Incorrect
};

// Read before any window system is reached: over SSH or on a console there is none, and Qt would stop at
// once instead of saying what is wrong. Read by getopt_long, so the options stand anywhere, "--" ends
// them and a long one may be shortened (--vers); argv's operands are put after its options.
Appel lireAppel(int argc, char *argv[]);
