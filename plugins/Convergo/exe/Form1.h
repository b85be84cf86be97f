#pragma once

#include "DialogueFichier.h"
#include "Disposition.h"

#include <QDialog>

#include <functional>

namespace Passerel {

// The one window of Passerel. Controls keep their design names as object names, so that tests and
// readers find "Command5" or "Text3" where they expect them.
class Form1 : public QDialog, private Disposition
{
    Q_OBJECT

public:
    using Disposition::Titre;

    explicit Form1(QWidget *parent = nullptr);

    // The command that starts KEL, read once at load; empty when KEL is not detected.
    const QString &CheminKEL() const { return m_cheminKEL; }
    // Puts a .qmb file given on the command line, or dropped on the window, into both file boxes.
    void proposerFichier(const QString &fichierQmb);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;
    // No control is in the tab order: Tab moves the focus nowhere.
    bool focusNextPrevChild(bool) override { return true; }

private:
    void charger();
    void parcourir(TexteNom *texte);
    // A click's action; its failure shows in the error box, which belongs to the window.
    void executer(const std::function<void()> &action);

    QString m_cheminKEL;
    DialogueFichier CommonDialog1;
};

} // namespace Passerel
