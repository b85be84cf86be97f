#pragma once

#include <QString>

#include <span>

// Every option of qmb2kel, written once: the parser reads this table, and the help, the manual page's list
// of options and the bash completion are made from it.

enum class Cle
{
    Sortie,
    Recursif,
    Forcer,
    Taches,
    Silence,
    Nul,
    Rapport,
    Verifier,
    Apercu,
    Vignette,
    Taille,
    Ppp,
    Aide,
    Version,
};

// What the bash completion offers after the option.
enum class Suite
{
    Arguments, // a flag: menus and folders, as anywhere else
    Dossier,
    ImagePng,
    FichierCsv,
    Nombre, // nothing to offer
    Rien,   // the help or the version: nothing else counts
};

struct DefinitionOption
{
    Cle cle;
    char court;         // 0 when none
    const char *nom;    // the long name shown first
    const char *alias;  // its other long name, nullptr when none
    const char *valeur; // what the value stands for, "PARENT"; nullptr for a flag
    const char *aide;   // one line of the help, in UTF-8; "%1" stands for the number of processors
    Suite suite;

    bool prendValeur() const { return valeur != nullptr; }
    QString nomLong() const { return QStringLiteral("--") + QString::fromLatin1(nom); }
    QString aliasLong() const
    {
        return alias ? QStringLiteral("--") + QString::fromLatin1(alias) : QString();
    }
};

std::span<const DefinitionOption> tableOptions();
const DefinitionOption &definition(Cle cle);
