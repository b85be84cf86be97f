#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

struct InfoBouton
{
    qint16 PosX = 0;
    qint16 PosY = 0;
    qint16 Largeur = 0;
    qint16 Hauteur = 0;
    QString ImageNormale; // empty: the entry holds no button of this run
    QString ImageSurvol;
    QString ImageClic;
};

// A project has at most 101 buttons.
using TableBoutons = std::array<InfoBouton, 101>;

// What reading Btn.ini gathers for the project writer.
struct Menu
{
    QString Titre;
    QString Auteur;
    QString Mail;
    QString Page;
    TableBoutons Boutons;
    qint16 DernierBouton = -1;
};
