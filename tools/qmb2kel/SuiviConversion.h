#pragma once

#include "InfoBouton.h"
#include "Statut.h"

#include <QString>

#include <bitset>
#include <functional>

// How far the run of one menu is: buttons cut so far, of how many.
using Progression = std::function<void(int faits, int total)>;
// A warning about the menu, the text without its "Attention : ".
using Avertissement = std::function<void(const QString &texte)>;

// Thrown once Btn.ini is read and checked, when the run is only there to look at the menu.
struct LectureFinie
{
};

// What qmb2kel's run reports and decides on its way: it stops at Ctrl-C or a termination signal, counts
// the buttons cut, and once Btn.ini is read, before anything is written, either refuses an output folder
// that holds another menu's project or, when only looking, stops there with the menu read.
class SuiviConversion : public Statut
{
public:
    enum class Usage
    {
        Ecrire,
        EcrireParDessus, // -f: into a folder that holds another project all the same
        Examiner,
    };

    SuiviConversion(Usage usage, Progression progression, Avertissement avertissement = {});

    void mess(const QString &m) override;
    void avantEcriture(const Menu &menu, const QString &cheminProjet) override;
    // To `avertissement`, or else on standard error, terminal or not, even with -q: the project is made,
    // but perhaps not as its author meant.
    void avertir(const QString &texte) override;
    bool arretDemande() const override;

    // What the run read, once it stopped with LectureFinie.
    const Menu &menu() const { return m_menu; }

private:
    void signaler();

    Usage m_usage;
    Progression m_progression;
    Avertissement m_avertissement;
    Menu m_menu;
    int m_total = 0;
    std::bitset<std::tuple_size_v<TableBoutons>> m_commences;
};
