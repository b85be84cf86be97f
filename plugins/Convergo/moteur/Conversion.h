#pragma once

#include "InfoBouton.h"
#include "Statut.h"
#include "ecran/FacteursEcran.h"

#include <QString>

// One conversion run: reads the whole of Btn.ini, checking each button's bitmaps as its block is read, then
// writes the bitmaps and the project. Every run starts from an empty menu, so nothing of an earlier menu
// leaks into a later project. Failures throw Erreur, with a description naming the cause.
class Conversion
{
public:
    Conversion(Statut &statut, const FacteursEcran &facteurs, const QString &separateurDecimal)
        : m_statut(statut), m_facteurs(facteurs), m_separateur(separateurDecimal)
    {
    }

    // texteTravail: the path of Btn.ini in the workspace, "|", the output folder ending with "/".
    // CheminProjet receives the project file's path just before the file is written.
    void LanceConv(const QString &texteTravail, QString &CheminProjet);

    // What the last run read.
    const Menu &menu() const { return m_menu; }

private:
    Statut &m_statut;
    FacteursEcran m_facteurs;
    QString m_separateur;
    Menu m_menu;
};
