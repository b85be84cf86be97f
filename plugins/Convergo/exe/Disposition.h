#pragma once

#include <QString>

class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TexteNom;

namespace Passerel {

class PanneauDossiers;

// Form1's controls under their design names, placed as the design draws them, with what a screen reader
// says of each. The window holds them; what they do is its business.
struct Disposition
{
    // The window's inside and the banner's width, in twips: the banner is centred from them at load.
    static constexpr float LargeurTwips = 6180;
    static constexpr float HauteurTwips = 6165;
    static constexpr float LargeurBanniereTwips = 2535;
    // The window's caption, also the title of the success boxes.
    static const QString Titre;
    // The project name Text4 proposes, and the one an empty name becomes.
    static const QString SansNom;

    // Creates every control inside the window.
    void disposer(QDialog *Form1);

    QFrame *Picture1;
    QLabel *Image1, *Image2, *Label1, *Label2, *Label3, *Label4, *Label5;
    QGroupBox *Frame1, *Frame2;
    TexteNom *Text1, *Text2, *Text3;
    QLineEdit *Text4;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6;
    PanneauDossiers *Picture2;
};

} // namespace Passerel
