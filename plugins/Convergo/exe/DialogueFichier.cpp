#include "DialogueFichier.h"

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
    if (!choisi.isEmpty())
        nomFichier = choisi;
}

void DialogueFichier::installer(Afficheur afficheur)
{
    afficheurInstalle() = std::move(afficheur);
}
