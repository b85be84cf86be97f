#pragma once

#include "InfoBouton.h"
#include "Statut.h"
#include "TravailConversion.h"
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

    // Returns the project file's path, where it is or, short of Portee::Ecrire, would be.
    QString LanceConv(const TravailConversion &travail);

    // What the last run read.
    const Menu &menu() const { return m_menu; }

private:
    Statut &m_statut;
    FacteursEcran m_facteurs;
    QString m_separateur;
    Menu m_menu;
};
