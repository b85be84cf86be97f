#include "Form1.h"

#include "BoiteMessage.h"
#include "Conversions.h"
#include "DeposeMenu.h"
#include "Icones.h"
#include "PanneauDossiers.h"
#include "ReglagesKEL.h"
#include "TexteNom.h"
#include "ecran/FacteursEcran.h"
#include "erreurs/Erreur.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace Passerel {

Form1::Form1(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    disposer(this);

    connect(Command1, &QPushButton::clicked, this, [this] { parcourir(Text1); });
    connect(Command2, &QPushButton::clicked, this, [this] { parcourir(Text2); });
    connect(Command3, &QPushButton::clicked, Picture2, &PanneauDossiers::ouvrirEnGlissant);
    connect(Command4, &QPushButton::clicked, this, &Form1::close);
    connect(Command5, &QPushButton::clicked, this,
            [this] { executer([this] { ouvrirAvecKEL(Text1->nomSaisi(), m_cheminKEL); }); });
    connect(Command6, &QPushButton::clicked, this, [this] {
        executer([this] { convertirDansDossier(*Text2, *Text3, *Text4, m_cheminKEL, this); });
    });
    connect(Picture2, &PanneauDossiers::choisi, Text3, &TexteNom::afficherNom);
    connect(new DeposeMenu(this), &DeposeMenu::depose, this, &Form1::proposerFichier);
    for (QLineEdit *texte : {static_cast<QLineEdit *>(Text1), static_cast<QLineEdit *>(Text2),
                             static_cast<QLineEdit *>(Text3), Text4})
        texte->installEventFilter(this);

    charger();
}

void Form1::charger()
{
    setWindowTitle(Titre);
    setWindowIcon(QPixmap::fromImage(Icones::programme()));

    const float gauche = (LargeurTwips / 2) - (LargeurBanniereTwips / 2);
    Picture1->move(FacteursEcran::courants().pixelsX(gauche), Picture1->y());

    m_cheminKEL = lireCheminKEL();
    if (m_cheminKEL.isEmpty()) {
        Frame1->setTitle(Frame1->title() + QStringLiteral(" -- KEL non détecté !"));
        for (QWidget *controle : {static_cast<QWidget *>(Label2), static_cast<QWidget *>(Text1),
                                  static_cast<QWidget *>(Command1), static_cast<QWidget *>(Command5)})
            controle->setEnabled(false);
    }
    // Typing goes at once to the first file box that can be used, without a click first.
    (m_cheminKEL.isEmpty() ? Text2 : Text1)->setFocus(Qt::OtherFocusReason);

    if (const QScreen *ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
}

void Form1::proposerFichier(const QString &fichierQmb)
{
    Text1->afficherNom(fichierQmb);
    Text2->afficherNom(fichierQmb);
}

// The last text box to get the focus decides which button Enter presses.
bool Form1::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::FocusIn)
        (objet == Text1 ? Command5 : Command6)->setDefault(true);
    return QDialog::eventFilter(objet, evenement);
}

// The default button answers Enter only in a text box: in the folder panel, Enter opens a folder or
// picks a drive and nothing more. Under Wayland Esc may reach the window while the drive list is open: it
// closes the list, as elsewhere, and the window stays.
void Form1::keyPressEvent(QKeyEvent *evenement)
{
    const bool entree = evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter;
    if ((entree && !qobject_cast<QLineEdit *>(focusWidget())) ||
        (evenement->key() == Qt::Key_Escape && Picture2->fermerListeDesLecteurs())) {
        evenement->accept();
        return;
    }
    QDialog::keyPressEvent(evenement);
}

void Form1::parcourir(TexteNom *texte)
{
    CommonDialog1.titre = QStringLiteral("Choisissez un fichier...");
    CommonDialog1.filtre = QStringLiteral("Fichier QMB (*.qmb)");
    CommonDialog1.ouvrir(this);
    if (!CommonDialog1.nomFichier.isEmpty())
        texte->afficherNom(CommonDialog1.nomFichier);
}

// Every box has the window as its owner: under Wayland a box without one may fall behind it.
void Form1::executer(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Erreur &erreur) {
        BoiteMessage::montrer(demandeErreur(erreur, Modalite::Application, this));
    }
}

} // namespace Passerel
