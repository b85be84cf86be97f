#pragma once

#include "BudgetDecodage.h"
#include "EcritureBmp.h"

#include <QString>

#include <future>
#include <optional>
#include <vector>

class Livraison;

// One bitmap of the run, from the check of its size to its file.
struct BitmapPrevu
{
    QString source;
    QString destination;
    ZoneBitmap zone;
    std::optional<BitmapEnEcriture> fichier; // while its rows come
    bool ecrit = false;
    std::promise<void> promesse; // kept once its file is written
};

// Cuts from one state picture, decoded once as a stream, each of `bitmaps`: rows that none of them needs
// are skipped, columns outside all of them are not decoded, and each decoded row goes to the files of the
// bitmaps that take it in `livraison`, after a few more rows at most; a bitmap is handed over complete as
// soon as its last row is written. Memory follows the width decoded, not the bitmaps. Without a livraison
// the rows are dropped and nothing is written: the picture is checked as the conversion reads it. The
// stream is read to its end, under `surveillance`. Throws Erreur, also once a stop is asked.
void couperImage(const QString &source, const std::vector<BitmapPrevu *> &bitmaps, const FacteursEcran &ecran,
                 Livraison *livraison, Surveillance surveillance);
