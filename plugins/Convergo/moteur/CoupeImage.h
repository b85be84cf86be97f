#pragma once

#include "BudgetDecodage.h"
#include "EcritureBmp.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <future>
#include <vector>

class Livraison;

// One bitmap of the run, from the check of its size to its file.
struct BitmapPrevu
{
    QString source;
    QString destination;
    ZoneBitmap zone;
    QByteArray fichier; // while its rows come
    bool ecrit = false;
    std::promise<void> promesse; // kept once its file is written
};

// Cuts from one state picture, decoded once as a stream, each of `bitmaps`: rows that none of them needs
// are skipped, columns outside all of them are not decoded, and a bitmap is written as soon as its last
// row is decoded, so that memory follows the band of bitmaps under way, not the picture. The stream is
// read to its end, under `surveillance`; each bitmap goes into `livraison`, or, without one, is made in
// memory and dropped: the picture is checked as the conversion reads it. Throws Erreur, also once a stop
// is asked.
void couperImage(const QString &source, const std::vector<BitmapPrevu *> &bitmaps,
                 const EcrivainBmp &ecrivain, Livraison *livraison, Surveillance surveillance);
