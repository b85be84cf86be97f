#pragma once

#include <QByteArray>

#include <span>

// The bodies of the fuzz targets, shared by the libFuzzer programs and by the test that replays the
// regression corpus. Each runs one input; an Erreur is an ordinary outcome, and a broken rule that must
// hold for every input aborts, as libFuzzer and the test both expect of a fault.
struct Cible
{
    const char *nom;
    void (*executer)(const QByteArray &entree);
};

void lectureBtnIni(const QByteArray &entree);
void nombre16(const QByteArray &entree);
void desarchivage(const QByteArray &entree);
void decoupe(const QByteArray &entree);
void decodage(const QByteArray &entree);
void conversionArchive(const QByteArray &entree);

std::span<const Cible> cibles();
// The target of that name, or nullptr.
const Cible *trouverCible(const QString &nom);
