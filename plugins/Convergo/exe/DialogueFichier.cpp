#include "DialogueFichier.h"

#include "fichiers/NomsLocaux.h"

#include <QFileDialog>

namespace {
DialogueFichier::Afficheur &afficheurInstalle()
{
    static DialogueFichier::Afficheur afficheur;
    return afficheur;
}
} // namespace

void DialogueFichier::ouvrir(QWidget *parent)
{
    const Afficheur &afficheur = afficheurInstalle();
    const QString choisi = afficheur ? afficheur(parent, titre, filtre, nomFichier)
                                     : QFileDialog::getOpenFileName(parent, titre, nomFichier, filtre);
    // Qt's dialog reads names as UTF-8: one that is not comes back with U+FFFD in place of its bytes.
    if (!choisi.isEmpty())
        nomFichier = retrouverNomsPerdus(choisi);
}

void DialogueFichier::installer(Afficheur afficheur)
{
    afficheurInstalle() = std::move(afficheur);
}
