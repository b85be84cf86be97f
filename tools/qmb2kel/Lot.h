#pragma once

#include "ConversionFichier.h"
#include "MenuLot.h"

#include <QtGlobal>

#include <functional>
#include <vector>

class CompteRendu;

// Calls travail(i) for each i from 0 to n - 1, up to `taches` at once, each on a thread of its own; once a
// signal is received, no further one starts.
void repartir(qsizetype n, int taches, const std::function<void(qsizetype)> &travail);

// What a batch does with each of its menus still EnAttente: the whole run, or the same run short of its
// writes.
enum class Passe
{
    Convertir,
    Verifier,
};

// Runs the menus still EnAttente into their folders, `taches` at a time, going on after a failure, and
// records what became of each; a menu a signal stopped stays EnAttente. Converted, the projects are made
// durable together at the end, one flush for the batch, and what each added is kept; failed, taken back.
void executerLot(std::vector<MenuLot> &menus, Passe passe, const Reglages &reglages, int taches,
                 CompteRendu &compteRendu);
