#pragma once

#include "Export.h"
#include "erreurs/Erreur.h"

#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <functional>

#include <sys/types.h>

// A folder of a run's own that a later run may take back once abandoned: a workspace, a provisional
// output folder. Held by a lock on the folder itself for as long as the run lives, and marked by a file
// of a fixed name that only this code makes, put in once the lock is held and before anything else. A
// folder is ever taken back only when all agree: our naming (the caller's), our mark, the user as owner,
// not a link, and no live holder. So a folder of the user's that merely bears a name like ours is never
// touched, whatever its mode or content. The lock's descriptor is not inherited by the programs the run
// starts, so a helper that outlives its caller does not keep the folder from being taken back.
class PLATEFORME_EXPORT DossierTenu
{
public:
    DossierTenu() = default;
    ~DossierTenu();
    DossierTenu(const DossierTenu &) = delete;
    DossierTenu &operator=(const DossierTenu &) = delete;

    // Makes `chemin`, a new folder, holds it and marks it. `mode`: that of the new folder, less the umask.
    // False, errno set, when the name is taken (EEXIST) or the folder cannot be made and held; nothing
    // then stays.
    bool creer(const QString &chemin, mode_t mode = 0700);

    // Holds `chemin` when it is a folder of ours that a run left, waiting up to `attente` for a live run
    // that holds it; the folder is emptied, its mark kept, and it is this run's from then on.
    enum class Reprise
    {
        Reprise,  // held, empty
        Occupe,   // a live run still holds it after the wait
        Etranger, // not ours: left as it is
        Disparu,  // gone or renamed meanwhile: the caller looks again
    };
    Reprise reprendre(const QString &chemin, std::chrono::milliseconds attente);

    bool tenu() const { return m_verrou >= 0; }
    int fd() const { return m_verrou; }
    const QString &chemin() const { return m_chemin; }
    // The folder took another name; the lock goes with it.
    void renomme(const QString &chemin) { m_chemin = chemin; }
    // Takes the mark out and lets go, leaving the folder with what it holds.
    void lacher();
    // Removes the folder with everything in it, then lets go. Nothing when none is held.
    void retirer();

private:
    QString m_chemin;
    int m_verrou = -1;
};

// The name of the mark put into every folder that DossierTenu holds.
PLATEFORME_EXPORT extern const char NomMarque[];

// Removes every folder directly in `dossier` whose name `desNotres` accepts that is plainly an abandoned
// DossierTenu: marked, the user's, not a link, held by nobody; and those a killed run left on their way in
// or out under a hidden name of ours. Anything else is left alone. Returns how many were removed.
PLATEFORME_EXPORT int retirerAbandonnes(const QString &dossier,
                                        const std::function<bool(QByteArrayView nom)> &desNotres);

// A workspace that cannot be made in the temporary folder, as both programs say it: the system's cause.
PLATEFORME_EXPORT Erreur refusDossierTravail(int cause, const QString &chemin);

// Whether the folder open on `dossier` bears the mark: a regular file of that name, the user's.
bool porteMarque(int dossier);
