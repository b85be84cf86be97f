#pragma once

#include "DialogueFichier.h"

#include <QDialog>
#include <QHash>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ListeDossiers;
class ListeLecteurs;
class Erreur;

namespace Passerel {

// The one window of Passerel. Controls keep their design names as object names, so that tests and
// readers find "Command5" or "Text3" where they expect them.
class Form1 : public QDialog
{
    Q_OBJECT

public:
    static const QString Titre;

    explicit Form1(QWidget *parent = nullptr);

    // The command that starts KEL, read once at load; empty when KEL is not detected.
    const QString &CheminKEL() const { return m_cheminKEL; }
    // Puts a .qmb file given on the command line into both file boxes.
    void proposerFichier(const QString &fichierQmb);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;
    void dragEnterEvent(QDragEnterEvent *evenement) override;
    void dropEvent(QDropEvent *evenement) override;
    // No control is in the tab order: Tab moves the focus nowhere.
    bool focusNextPrevChild(bool) override { return true; }
    void reject() override;

private:
    void disposer();
    void charger();
    void parcourir(QLineEdit *texte);
    // A name read from the system is shown as error texts show it (a byte that is not UTF-8 as \xE9) and
    // used as it was read, as long as its text box shows it unchanged.
    void afficherNom(QLineEdit *texte, const QString &nom);
    QString nomSaisi(const QLineEdit *texte) const;
    void Command3_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Drive1_Change();
    void montrerErreur(const Erreur &erreur);

    QString m_cheminKEL;
    bool m_ferme = false;
    DialogueFichier CommonDialog1;
    QHash<const QLineEdit *, QString> m_noms;

    QFrame *Picture1, *Picture2;
    QLabel *Image1, *Image2, *Label1, *Label2, *Label3, *Label4, *Label5;
    QGroupBox *Frame1, *Frame2;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7;
    ListeLecteurs *Drive1;
    ListeDossiers *Dir1;
};

} // namespace Passerel
