/*
 * Builds the window's controls once, at fixed places given in twips relative to each control's
 * parent. The order counts: a parent comes before its children, the fonts are settled before the
 * labels are measured, and the folder panel is made after the frames it covers. Buddies and
 * descriptions come last, when the controls they name exist.
 */
#include "Disposition.h"

#include "Icones.h"
#include "PanneauDossiers.h"
#include "Placement.h"
#include "TexteNom.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace Passerel {

const QString Disposition::Titre = QStringLiteral("Prise en charge du format QMB pour KEL II");
// Also the name convertirDansDossier puts back when the project box is left empty.
const QString Disposition::SansNom = QStringLiteral("Sans nom");

namespace {

// The size is a qreal because 8.25 points would be cut to 8 by the integer setPointSize. The style
// hint steers Qt to another sans-serif font when the family is not found.
QFont police(qreal points, bool gras)
{
    QFont resultat(QStringLiteral("Sans Serif"));
    resultat.setStyleHint(QFont::SansSerif);
    resultat.setPointSizeF(points);
    resultat.setBold(gras);
    return resultat;
}

// The desktop's sans-serif is wider than the one the layout was drawn for: a label may grow to the
// right, where the layout leaves room, rather than be clipped.
void elargir(QLabel *label)
{
    // The size hint follows the current font, so call this after the last setFont. A label 121
    // pixels wide whose text needs 130 grows to 130; one that needs 100 stays at 121. The height
    // is kept.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}

// The label belongs to its parent, and the drawing is stretched to whatever size the label is
// given, so it fills its square at any screen resolution.
QLabel *image(QWidget *parent, const QImage &dessin)
{
    auto *label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(dessin));
    label->setScaledContents(true);
    return label;
}

} // namespace

void Disposition::disposer(QDialog *Form1)
{
    const QFont normale = police(8.25, false);
    Form1->setFont(normale);
    const FacteursEcran f = FacteursEcran::courants();
    // The size is fixed because the controls have absolute places and no layout would move them. A
    // twip is 1/1440 inch, so 15 of them make a pixel at 96 dpi.
    Form1->setFixedSize(f.pixelsX(LargeurTwips), f.pixelsY(HauteurTwips));

    Picture1 = placer(new QFrame(Form1), "Picture1", 1200, 240, LargeurBanniereTwips, 735);
    Image2 = placer(image(Picture1, Icones::menuQmb()), "Image2", 0, 0, 720, 720);
    Label1 = placer(new QLabel(QStringLiteral("=>"), Picture1), "Label1", 960, 120, 615, 495);
    Label1->setFont(police(24, true));
    Image1 = placer(image(Picture1, Icones::projetKel()), "Image1", 1800, 0, 720, 720);

    Frame1 = placer(new QGroupBox(QStringLiteral("Ouvrir avec KEL"), Form1), "Frame1", 120, 1200, 5895, 1455);
    Frame1->setFont(police(8.25, true));
    Label2 =
        placer(new QLabel(QStringLiteral("Chemin du fichier QMB : "), Frame1), "Label2", 240, 360, 1815, 255);
    // Places count from the frame's corner: 360, 720 here is 480, 1920 in the window, Frame1 being
    // at 120, 1200.
    Text1 = placer(new TexteNom(Frame1), "Text1", 360, 720, 2415, 285);
    Command1 = placer(bouton(Frame1, QStringLiteral("...")), "Command1", 2880, 720, 375, 255);
    Command5 = placer(bouton(Frame1, QStringLiteral("Valider")), "Command5", 3720, 720, 735, 255);

    Frame2 = placer(new QGroupBox(QStringLiteral("Convertion QMB --> KEL"), Form1), "Frame2", 120, 2880, 5895,
                    2655);
    Frame2->setFont(police(8.25, true));
    Label3 =
        placer(new QLabel(QStringLiteral("Chemin du fichier QMB : "), Frame2), "Label3", 240, 360, 1815, 255);
    Text2 = placer(new TexteNom(Frame2), "Text2", 360, 720, 2415, 285);
    Command2 = placer(bouton(Frame2, QStringLiteral("...")), "Command2", 2880, 720, 375, 255);
    Label4 =
        placer(new QLabel(QStringLiteral("Répertoire de sortie :"), Frame2), "Label4", 240, 1080, 1695, 255);
    Text3 = placer(new TexteNom(Frame2), "Text3", 360, 1440, 2415, 285);
    Command3 = placer(bouton(Frame2, QStringLiteral("...")), "Command3", 2880, 1440, 375, 255);
    Label5 = placer(new QLabel(QStringLiteral("Nom du projet :"), Frame2), "Label5", 240, 1800, 1335, 255);
    Text4 = placer(new QLineEdit(SansNom, Frame2), "Text4", 360, 2160, 2415, 285);
    Command6 = placer(bouton(Frame2, QStringLiteral("Valider")), "Command6", 2880, 2160, 735, 255);
    // The frames' bold captions must not reach what they hold.
    for (QWidget *controle :
         {static_cast<QWidget *>(Label2), static_cast<QWidget *>(Text1), static_cast<QWidget *>(Command1),
          static_cast<QWidget *>(Command5), static_cast<QWidget *>(Label3), static_cast<QWidget *>(Text2),
          static_cast<QWidget *>(Command2), static_cast<QWidget *>(Label4), static_cast<QWidget *>(Text3),
          static_cast<QWidget *>(Command3), static_cast<QWidget *>(Label5), static_cast<QWidget *>(Text4),
          static_cast<QWidget *>(Command6)})
        controle->setFont(normale);
    // Done after the loop above, so that the hints are those of the final fonts. Label1 is not in
    // that loop and keeps its 24 points; it ends at 960 + 615 = 1575 and Image1 starts at 1800,
    // which leaves it 225 twips to grow.
    for (QLabel *label : {Label1, Label2, Label3, Label4, Label5})
        elargir(label);

    // Its right edge, 4920 + 1095 = 6015, is that of the frames, 120 + 5895.
    Command4 = placer(bouton(Form1, QStringLiteral("Quitter")), "Command4", 4920, 5640, 1095, 375);

    // A child of the window and not of Frame2, which would clip it: it spans 1275 to 4290 in
    // height, over parts of both frames. It is raised above its siblings, and hidden explicitly so
    // that it does not appear with the window.
    Picture2 = placer(new PanneauDossiers(Form1), "Picture2", 3000, 1275, 2415, 3015);
    Picture2->raise();
    Picture2->hide();

    // Each label is its box's, for a screen reader's "labelled by".
    Label2->setBuddy(Text1);
    Label3->setBuddy(Text2);
    Label4->setBuddy(Text3);
    Label5->setBuddy(Text4);
    // The banner's images have no text and the arrow shows only « => », so words stand for them: «
    // Menu QMB », « devient », « Projet KEL ».
    decrire(Picture1, QStringLiteral("D'un menu QMB à un projet KEL"), {});
    decrire(Image2, QStringLiteral("Menu QMB"), {});
    decrire(Label1, QStringLiteral("devient"), {});
    decrire(Image1, QStringLiteral("Projet KEL"), {});
    decrire(Text1, QStringLiteral("Chemin du fichier QMB à ouvrir avec KEL"),
            QStringLiteral("Le menu est converti dans un dossier temporaire, puis ouvert dans KEL."));
    // Three buttons show « ... » and two show « Valider »: the description is what tells them
    // apart.
    decrire(Command1, QStringLiteral("Choisir le fichier QMB à ouvrir avec KEL…"),
            QStringLiteral("Ouvre la fenêtre de choix d'un fichier .qmb."));
    decrire(Command5, QStringLiteral("Valider : convertir et ouvrir avec KEL"),
            QStringLiteral("Convertit le menu dans un dossier temporaire et l'ouvre dans KEL."));
    decrire(Text2, QStringLiteral("Chemin du fichier QMB à convertir"),
            QStringLiteral("Le menu à convertir en projet KEL dans le répertoire de sortie."));
    decrire(Command2, QStringLiteral("Choisir le fichier QMB à convertir…"),
            QStringLiteral("Ouvre la fenêtre de choix d'un fichier .qmb."));
    decrire(Text3, QStringLiteral("Répertoire de sortie"),
            QStringLiteral("Le dossier dans lequel le dossier du projet est créé."));
    decrire(Command3, QStringLiteral("Choisir le répertoire de sortie…"),
            QStringLiteral("Ouvre le panneau des lecteurs et des dossiers."));
    decrire(Text4, QStringLiteral("Nom du projet"),
            QStringLiteral("Le nom du dossier du projet, créé dans le répertoire de sortie."));
    decrire(Command6, QStringLiteral("Valider : convertir dans le répertoire de sortie"),
            QStringLiteral("Crée le dossier du projet et y convertit le menu."));
    decrire(Command4, QStringLiteral("Quitter"), QStringLiteral("Ferme Passerel."));
}

} // namespace Passerel
