#pragma once

#include "Export.h"

#include "erreurs/Erreur.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct iovec;

// Files are written whole or not at all: the content goes to a temporary file beside the target, which
// is renamed onto the target only once complete, so a failure never leaves a partial file nor destroys
// the earlier one. A target that is read-only is protected: it is refused, not replaced.
// Both throw Erreur on failure.

// When the content must be on disk, should the machine stop right after the call.
enum class Durabilite
{
    Fichier,  // before this file replaces the target: one flush per file
    Differee, // noted, and made durable with the next project retained in the same folder
};

PLATEFORME_EXPORT void ecrireAtomiquement(const QString &chemin, const QByteArray &contenu,
                                          Durabilite durabilite = Durabilite::Fichier);
// The bytes go from file to file inside the kernel, never through this process's memory.
PLATEFORME_EXPORT void copierAtomiquement(const QString &source, const QString &destination,
                                          Durabilite durabilite = Durabilite::Fichier);

// A file written in place at its final size, for content that comes in pieces and in any order: it is
// created beside the target under a temporary name, and takes the target's name only once complete, so it
// too appears whole or not at all. Throws Erreur on failure.
class PLATEFORME_EXPORT FichierEnPlace
{
public:
    FichierEnPlace(const QString &chemin, qint64 taille);
    // The temporary file goes unless named.
    ~FichierEnPlace();
    FichierEnPlace(const FichierEnPlace &) = delete;
    FichierEnPlace &operator=(const FichierEnPlace &) = delete;

    // Writes the pieces one after the other from `position`.
    void ecrire(qint64 position, const iovec *morceaux, int nombre);
    // Gives the file its name; it is made durable as a Differee file.
    void nommer();

private:
    struct Etat;
    std::unique_ptr<Etat> m_etat;
};

// A failed run's Differee files in that folder are removed, or about to be: they wait no more.
PLATEFORME_EXPORT void oublierDifferes(const QString &dossier);

// Project files, each written whole under a temporary name and given its own only once it and every
// Differee file of its folder are on disk, so that a crash never leaves a project naming files that are
// not. Several projects are made durable together: their write-back all started first, then each waited
// for, so that the whole costs about one flush; the data of other programs is not waited for. May be
// used from several threads. What was never named goes when this object does.
class PLATEFORME_EXPORT ProjetsEnAttente
{
public:
    ProjetsEnAttente() = default;
    ~ProjetsEnAttente();
    ProjetsEnAttente(const ProjetsEnAttente &) = delete;
    ProjetsEnAttente &operator=(const ProjetsEnAttente &) = delete;

    // Writes the file beside `chemin` under its temporary name; throws Erreur.
    void retenir(const QString &chemin, const QByteArray &contenu);
    // Makes durable and names every project retained so far. Returns those that could not be, by path,
    // with why: their temporary files are removed; one is named only when its folder alone failed to
    // reach the disk after the rename, so that a project it replaced is not lost without a successor.
    // Throws only for want of memory.
    std::map<QString, Erreur> valider();

private:
    struct Retenu
    {
        QString chemin;
        QByteArray temporaire;
        std::vector<QByteArray> differes; // the Differee files of its folder, noted before it
    };
    std::mutex m_verrou;
    std::vector<Retenu> m_retenus;
};
