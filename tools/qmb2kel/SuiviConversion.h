#pragma once

#include "Statut.h"

#include <QString>

#include <functional>

// How far the run of one menu is: buttons cut so far, of how many.
using Progression = std::function<void(int faits, int total)>;
// A warning about the menu, the text without its "Attention : ".
using Avertissement = std::function<void(const QString &texte)>;

// What qmb2kel's run reports and decides on its way: it stops at Ctrl-C or a termination signal, passes
// the buttons cut on, and once Btn.ini is read, before anything is written, refuses an output folder that
// holds another menu's project and a project path that its one-path-per-line output could not name.
class SuiviConversion : public Statut
{
public:
    struct Regles
    {
        bool dossier = true; // the run has a real output folder to check
        bool forcer = false; // -f: into a folder that holds another project all the same
        bool nul = false;    // -0: paths end with a NUL byte, so a line feed in one is harmless
    };

    SuiviConversion(Regles regles, Progression progression, Avertissement avertissement = {});

    void mess(const QString &m) override;
    void progression(int faits, int total) override;
    void avantEcriture(const QString &cheminProjet) override;
    // To `avertissement`, or else on standard error, terminal or not, even with -q: the project is made,
    // but perhaps not as its author meant.
    void avertir(const QString &texte) override;
    bool arretDemande() const override;

private:
    Regles m_regles;
    Progression m_progression;
    Avertissement m_avertissement;
};
