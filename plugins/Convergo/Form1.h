#pragma once

#include "Statut.h"
#include "erreurs/Erreur.h"

#include <QDialog>

#include <optional>

class QLabel;

namespace Convergo {

// The conversion window: a thin strip with one status line. Once first painted it runs the whole
// conversion of the job text held in Tag, then the window closes itself.
class Form1 : public QDialog, public Statut
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);

    // The run has been started for the current display of the window.
    bool Vu = false;
    // The job text: path of Btn.ini, "|", output folder.
    QString Tag;

    // Shows a status text and lets pending events run, so that the window repaints during the run.
    void mess(const QString &m) override;
    // The program is asked to end: the pictures being decoded stop at their next row.
    bool arretDemande() const override;
    // The project file written by the last run; empty after a failure.
    const QString &cheminProjet() const { return m_cheminProjet; }
    // The failure that stopped the last run, if any.
    const std::optional<Erreur> &echec() const { return m_echec; }

protected:
    bool event(QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;
    void closeEvent(QCloseEvent *evenement) override;
    void reject() override;

private:
    void demarrer();
    void LanceConv();
    // Whatever the desktop did to this window, the one that owns it is shown again at the end: Openbox
    // minimises a window's owner with it, and the owner stayed minimised once the conversion was over.
    void montrerLeProprietaire();

    QLabel *Label1;
    QString m_cheminProjet;
    std::optional<Erreur> m_echec;
    bool m_termine = false;
};

} // namespace Convergo
