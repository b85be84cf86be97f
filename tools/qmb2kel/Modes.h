#pragma once

#include "ConversionFichier.h"
#include "Options.h"

#include <functional>

class QTextStream;

// Where a mode tells what it does.
struct Sorties
{
    QTextStream &sortie;
    QTextStream &erreurs;
    bool terminal = false;         // standard error takes a line updated in place
    std::function<int()> colonnes; // the terminal's width, read at each redraw
    bool sortieTerminal = false;   // a person reads standard output
};

// Each returns the exit code; throws UsageIncorrect for a call found wrong only on disk, and Interruption
// after a signal, once what was done is told.
int convertir(const Options &options, const Reglages &reglages, const Sorties &sorties);
int verifier(const Options &options, const Reglages &reglages, const Sorties &sorties);
int apercu(const Options &options, const Reglages &reglages, const Sorties &sorties);
