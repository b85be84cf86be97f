#pragma once

#include "composants/Composant.h"

#include <QString>

// The unpacking component: expands an archive into a folder, refusing any archive that would write
// outside it, create anything but regular files and folders, or expand beyond generous bounds.

inline constexpr const char *CLSID_Desarchiveur = "{3f8b2c61-5d4e-4a7b-9c0d-1e2f3a4b5c6d}";

class _Desarchiveur : public Composant
{
public:
    static constexpr const char *Identite = "{a4c5e6f7-0812-4b3c-8d9e-0f1a2b3c4d5e}";

    virtual void setCheminArchive(const QString &chemin) = 0;
    virtual QString CheminArchive() const = 0;
    virtual void setRepDestination(const QString &dossier) = 0;
    virtual QString RepDestination() const = 0;
    // On: an entry may replace a file already in the destination. Off: such an entry, or a name that
    // comes twice in the archive, refuses the whole archive.
    virtual void setRemplacerExistants(bool oui) = 0;
    virtual bool RemplacerExistants() const = 0;
    // Filtre: a wildcard pattern of the entry names to expand; empty expands every entry.
    // Liste receives the names expanded, one per line.
    // 0 when the archive was expanded; otherwise a failure number, and TexteErreur tells why in French.
    virtual int Extraire(QString &Filtre, QString &Liste) = 0;
    virtual QString TexteErreur() const = 0;
};
