#pragma once

#include <QImage>

// The program's three pictures, drawn by our own code: 32 x 32 pixels, 256 colours.
namespace Icones {
QImage programme(); // the window's and the program's icon
QImage menuQmb();   // left of the banner: the menu to convert
QImage projetKel(); // right of the banner: the KEL project

// The same drawings in full colour at any size, for the desktop's icon theme: the program, and the .qmb
// files it opens.
QImage programmeEnTaille(int taille);
QImage menuQmbEnTaille(int taille);
} // namespace Icones
