#pragma once

#include "Archive.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// A menu of the .qmb kind drawn by our own code: three state pictures with the same buttons in their
// normal, hover and pressed looks, a Btn.ini that places them, and optional icon, music and filter.
struct DescriptionMenu
{
    QString titre = QStringLiteral("Menu");
    QString auteur;
    QString mail;
    QString page;
    int boutons = 3;
    QSize taille{640, 480};
    bool icone = true;
    bool filtre = true;
    qint64 tailleMusique = 4096; // 0: no music
    int couverture = 0; // percent of the picture the buttons cover together; 0: they fill their cells
};

struct MenuFabrique
{
    QList<QRect> rectangles; // where each button lies, in the order of Btn.ini
    QImage normal, survol, clic;
    QList<EntreeArchive> entrees; // Btn.ini, Main.jpg, Hover.jpg, Clic.jpg and the optional files
};

MenuFabrique fabriquerMenu(const DescriptionMenu &description);
