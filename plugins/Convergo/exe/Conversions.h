#pragma once

#include <QString>

class QLineEdit;
class QWidget;
class TexteNom;

// What the two "Valider" of the window do. Each throws Erreur when one of its actions fails, for the
// window's error box; a failure inside the conversion library has been told by the library itself.
namespace Passerel {

// Command5: the menu converted into a new folder of the temporary folder, then opened in KEL.
void ouvrirAvecKEL(const QString &fichierQmb, const QString &cheminKEL);

// Command6: the output folder and the project name completed where the user left them incomplete, as
// the user then sees them; the project folder made in the output folder; the menu converted into it and
// the success told, with the offer to open the project when KEL was detected. The boxes belong to the
// window.
void convertirDansDossier(const TexteNom &Text2, TexteNom &Text3, QLineEdit &Text4, const QString &cheminKEL,
                          QWidget *fenetre);

} // namespace Passerel
