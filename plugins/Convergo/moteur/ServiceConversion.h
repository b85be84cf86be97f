#pragma once

#include "TravailConversion.h"
#include "composants/Ref.h"
#include "erreurs/Erreur.h"
#include "lib_Desarchiveur.h"

#include <QString>

#include <functional>

// The unpacking component refused the archive: its number and TexteErreur.
class ErreurDesarchivage : public Erreur
{
public:
    using Erreur::Erreur;
};

// Where a conversion unpacks the archive: made fresh for each call, emptied and removed when the call
// ends, whether it succeeded or not.
class EspaceTravail
{
public:
    virtual ~EspaceTravail() = default;
    // The new folder's path, ending with "/". Throws Erreur when it cannot be made or already exists.
    virtual QString creer() = 0;
    // Removes the folder and everything in it. Throws nothing.
    virtual void vider() = 0;
};

// What a whole conversion needs from the program that hosts it.
struct HoteConversion
{
    std::function<Ref<_Desarchiveur>()> creerDesarchiveur;
    EspaceTravail &espace;
    // Runs the conversion and returns the project file's path; throws Erreur.
    std::function<QString(const TravailConversion &travail)> executer;
    // The entries to expand, as the unpacking component's wildcard pattern; empty: all of them.
    QString entrees = {};
};

// A whole conversion: workspace, unpacking, run, cleaning on every path. Returns the project file's path;
// throws ErreurDesarchivage when the archive is refused and Erreur for every other failure. The "/" is
// appended to CheminRepSortie only once the archive has been expanded.
QString convertir(const HoteConversion &hote, const QString &CheminFichierQMB, QString &CheminRepSortie);
