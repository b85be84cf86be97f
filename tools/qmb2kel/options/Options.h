#pragma once

#include "LectureOptions.h"

#include <QString>
#include <QStringList>

// What a call of qmb2kel asks, read once from its arguments.
struct Options
{
    enum class Mode
    {
        Convertir,
        Verifier,
        Apercu,
        Aide,
        Version,
    };

    Mode mode = Mode::Convertir;
    // The menus, or folders of menus with -r; without -o, the single menu and its project folder.
    QStringList arguments;
    QString parent; // -o, empty when not given
    QString png;    // --apercu or --vignette; "-" for standard output
    // --vignette: the menu as it shows, for file managers; --apercu adds each button's frame and number.
    bool vignette = false;
    int taille = 0;  // --taille: the preview fits within taille × taille pixels; 0 keeps the picture's size
    QString rapport; // --rapport, empty when not given
    bool forcer = false;
    bool silencieux = false;
    bool recursif = false;
    bool nul = false; // -0: each project path ends with a NUL byte instead of a line feed
    int taches = 1;
    int ppp = 96;

    // A batch: -o, or --verifier, where each argument is a menu (or with -r, a folder of menus).
    bool lot() const { return mode == Mode::Verifier || !parent.isEmpty(); }
};

// The whole command line, the program's name first. An option given twice keeps its last value, as with
// getopt_long; then the modes' rules: what goes together, how many menus each form takes. Throws
// UsageIncorrect.
Options lireOptions(const QStringList &arguments, int processeurs);
