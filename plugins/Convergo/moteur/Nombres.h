#pragma once

#include <QString>
#include <QtGlobal>

// Reading a 16-bit number from a line of Btn.ini: blanks around it are ignored; an optional sign,
// digits and an optional fraction written with the locale's decimal separator; a fraction is rounded
// to the nearest whole number, an exact half to the even neighbour.
struct NombreLu
{
    enum class Statut
    {
        Lu,
        Illisible,
        HorsLimites
    };
    Statut statut = Statut::Illisible;
    qint16 valeur = 0;
};

NombreLu lireEntier16(const QString &texte, const QString &separateurDecimal);
