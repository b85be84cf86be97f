#pragma once

#include "ImagesEtat.h"
#include "InfoBouton.h"
#include "Statut.h"
#include "ecran/FacteursEcran.h"
#include "fichiers/FichiersConnus.h"

#include "fichiers/Livraison.h"

#include <QString>

#include <vector>

// The closing stage of a run: copies the background and the optional icon, music and filter into the
// output folder under the names KEL expects, and writes the ".kel" project file, in Windows-1252 with
// CR LF after every line. The project file appears whole or not at all.
class EcrivainProjet
{
public:
    EcrivainProjet(Statut &statut, ImagesEtat &images, const FacteursEcran &facteurs,
                   const QString &separateurDecimal)
        : m_statut(statut), m_images(images), m_facteurs(facteurs), m_separateur(separateurDecimal)
    {
    }

    // What the project needs, checked before anything is written: the background picture, present with a
    // readable header, and a title that can name the file. Returns the project file's path; throws Erreur.
    QString verifier(const Menu &menu, const FichiersConnus &espace, const QString &repSortie);

    // The copies this stage will make, with their sizes, and the project file, for the check before the
    // first write.
    void ajouterCibles(const FichiersConnus &espace, const QString &repSortie,
                       std::vector<Livraison::Cible> &cibles) const;

    // CheminProjet receives the project file's path before the file is written. Everything goes into
    // `livraison`, the project file last.
    void ecrire(const Menu &menu, const FichiersConnus &espace, const QString &repSortie,
                QString &CheminProjet, Livraison &livraison);

private:
    Statut &m_statut;
    ImagesEtat &m_images;
    FacteursEcran m_facteurs;
    QString m_separateur;
    QString m_cheminProjet; // once checked
};
