#pragma once

#include "Export.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

// A run's private work folder, held by a lock on the folder itself for as long as the run lives. A run
// killed before it could remove its folder leaves it unheld, and a later run takes it back through
// retirerAbandonnes. The lock's descriptor is not inherited by the programs the run starts, so a helper
// that outlives its caller does not keep the folder from being taken back.
class PLATEFORME_EXPORT DossierTenu
{
public:
    DossierTenu() = default;
    ~DossierTenu();
    DossierTenu(const DossierTenu &) = delete;
    DossierTenu &operator=(const DossierTenu &) = delete;

    // Makes `chemin`, a new folder of the user's only, and holds it. False, errno set, when the name is
    // taken (EEXIST) or the folder cannot be made and held; nothing then stays.
    bool creer(const QString &chemin);
    // Removes the folder with everything in it, then lets it go. Nothing when none is held.
    void retirer();

private:
    QString m_chemin;
    int m_verrou = -1;
};

// Removes every folder directly in `dossier` whose name `desNotres` accepts, that the user owns, that is
// private as DossierTenu makes it, and that no live run holds. Anything else is left alone. Returns how
// many were removed.
PLATEFORME_EXPORT int retirerAbandonnes(const QString &dossier,
                                        const std::function<bool(QByteArrayView nom)> &desNotres);
