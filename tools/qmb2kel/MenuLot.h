#pragma once

#include "erreurs/Erreur.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One menu of a batch, from the arguments to what became of it.
struct MenuLot
{
    enum class Issue
    {
        EnAttente, // not reached: the batch was stopped first
        Converti,
        Verifie, // --verifier: would convert
        Echec,
        Ignore, // the same file given again: handled once
    };

    QString fichier; // as the user named it: an argument, or a folder argument and the path below it
    QString dossier; // its project folder; empty for --verifier without -o
    Issue issue = Issue::EnAttente;
    std::optional<Erreur> erreur;
    QString projet;
    int boutons = 0;
    qint64 millisecondes = 0;
};

// The menus of a batch in the order of the arguments, a folder's (with recursif) in a stable order:
// its files by name, then its subfolders; links to folders are not followed. Each project folder is
// PARENT/<the menu's folder below its argument>/<its name without .qmb>/ (none when parent is empty).
// Decided before anything is written: the same file given twice is kept once, the others marked
// Ignore; menus that would share a project folder, by name in any case or by real path, are all marked
// Echec. Throws UsageIncorrect for a folder given without recursif.
std::vector<MenuLot> planifierLot(const QStringList &arguments, const QString &parent, bool recursif);

// The project folder of an archive: its file name without the .qmb extension, whatever its case.
QString nomDossierProjet(const QString &fichierQmb);

// Why PARENT could not be created or written into, or nothing: decided from what exists, without
// creating anything, so that a check predicts what the run meets.
std::optional<Erreur> refusParent(const QString &parent);
