#pragma once

#include "EcritureBmp.h"

#include <QString>

#include <atomic>
#include <future>
#include <optional>
#include <vector>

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
// bitmaps that take it, after a few more rows at most; a bitmap takes its name as soon as its last row is
// written. Memory follows the width decoded, not the bitmaps. The stream is read to its end. Returns early
// once `arret` is set; throws Erreur.
void couperImage(const QString &source, const std::vector<BitmapPrevu *> &bitmaps, const FacteursEcran &ecran,
                 const std::atomic<bool> &arret);
