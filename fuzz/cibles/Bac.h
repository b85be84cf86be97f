#pragma once

#include <QString>
#include <QStringList>

class Erreur;

// Aborts naming the rule broken: a finding for libFuzzer, a failure for the replaying test.
void exiger(bool condition, const char *regle);

// A folder of this process's private sandbox in the temporary folder, made empty on first use.
QString dossierDuBac(const QString &nom);
// Writes the file whole, or aborts.
void ecrire(const QString &chemin, const QByteArray &octets);
// The input written as the file "archive" at the top of the sandbox; its path.
QString archiveDuBac(const QByteArray &octets);
// Removes everything inside the folder, keeping the folder.
void vider(const QString &dossier);
// The names directly inside the folder, hidden ones included.
QStringList contenu(const QString &dossier);

// A failure carries a number of the catalogue and a description that starts with its sentence.
void verifierErreur(const Erreur &erreur);
// An output folder holds only what a conversion writes, and a project file only after a success.
void verifierSortie(const QString &sortie, bool reussie);
