#pragma once

#include "erreurs/Erreur.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

// The failure of a system call on `chemin`, as the catalogue names it: a missing folder, a full disk, a
// refusal, or the system's own words. `ou`: the file's own path when it is written elsewhere than at
// `chemin` for now, whose folder is the one that tells.
Erreur erreurEcriture(int cause, const QString &chemin, const QByteArray &ou = {});
[[noreturn]] void echouerEcriture(int cause, const QString &chemin, const QByteArray &ou = {});

// What may stand where a file is to go: nothing, or a regular file with a write permission bit that this
// process may write. Without any write bit the file counts as read-only, even for root, who may write it.
// `lienRefuse`: a symbolic link is refused too, rather than replaced by a file. Throws Erreur naming it.
// Returns the permissions of the file it would replace, none when nothing is there (its folder missing
// included: the caller asks about the folder once, not once per file).
std::optional<mode_t> verifierCible(const QString &chemin, bool lienRefuse);

// The failure of a file whose folder does not exist: the folder is named.
[[noreturn]] void dossierIntrouvable(const QString &chemin);

// A file written for its target, without a name where the file system allows it (O_TMPFILE), so that a
// process that dies leaves nothing; elsewhere (vfat, some network file systems) under a hidden name of
// ours beside it (NomsProvisoires); in a folder of the caller's own (`ici`), under its name there.
// Removed when this object goes, unless it has replaced the target or been handed over complete.
class FichierTemporaire
{
public:
    // Checks the target (verifierCible) and creates the file, empty or of `taille` bytes. `ici`, when given,
    // is the name the file takes instead, in a folder of the caller's own that takes the target's place
    // later (failures still name the target).
    explicit FichierTemporaire(const QString &cible, bool lienRefuse = false, qint64 taille = 0,
                               const QByteArray &ici = {});
    ~FichierTemporaire();
    FichierTemporaire(const FichierTemporaire &) = delete;
    FichierTemporaire &operator=(const FichierTemporaire &) = delete;

    int fd() const { return m_fd; }
    const QString &cible() const { return m_cible; }
    // Its name for now; empty while it has none.
    const QByteArray &nom() const { return m_nom; }
    const QByteArray &ici() const { return m_ici; }
    [[noreturn]] void echec(int cause) const
    {
        echouerEcriture(cause, m_cible, m_nom.isEmpty() ? m_ici : m_nom);
    }

    // At `position`, through pwrite; throws Erreur naming the target.
    void ecrireA(qint64 position, const char *octets, qint64 taille);
    // The rest of the open file `entree`, copied inside the kernel.
    void copier(int entree);

    // Flushed, then put in the target's place.
    void remplacer();
    // Complete, its data on their way to the disk; the caller owns it now, to name or to drop. `garder`:
    // the descriptor is handed over, still open, to wait for the data and, for a file without a name, to
    // name it; otherwise a file without a name takes one (`ici`, or one of ours beside the target) first.
    int remettre(bool garder);

    // Of the file itself, so that a name can later be told to be still this file.
    dev_t peripherique() const { return m_peripherique; }
    ino_t inode() const { return m_inode; }

private:
    void fixerMode();
    void fermer();
    void nommerProvisoirement();

    QString m_cible;
    QByteArray m_cibleLocale;
    QByteArray m_nom;
    QByteArray m_ici;
    int m_fd = -1;
    bool m_remplace = false;
    mode_t m_mode = 0666;
    bool m_remis = false;
    dev_t m_peripherique = 0;
    ino_t m_inode = 0;
};

// Gives the open file without a name `fd` the name `nom`; false, errno set (EEXIST when it is taken).
bool nommerDescripteur(int fd, const QByteArray &nom);
// Gives it a fresh hidden name of ours beside `cible` (NomsProvisoires); empty, errno set, when none can
// be had.
QByteArray nommerAcote(int fd, const QByteArray &cible);
