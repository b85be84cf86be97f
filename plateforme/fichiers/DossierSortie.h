#pragma once

#include "DossierTenu.h"
#include "erreurs/Erreur.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

// The output folder of one run (Livraison): made when missing, recording the folders made, and, for the
// run's own folder, held from then to the delivery or the taking back, so that two runs never write
// into one folder at once. A new folder whose parent is there waits under a hidden name, the same for
// every run (nomDossierProvisoire), held and marked (DossierTenu), and takes its name at the delivery
// with everything in it; a second run into it meets the first there. A folder already there is held by a
// lock on itself. Held, a folder is cleared of what a killed run of ours left in it: hidden files of ours
// (NomsProvisoires), a provisional folder of its name beside it.
class DossierSortie
{
public:
    // How long a run waits for another that holds its folder before it is refused.
    static constexpr std::chrono::seconds Attente{10};

    DossierSortie() = default;
    ~DossierSortie();
    DossierSortie(const DossierSortie &) = delete;
    DossierSortie &operator=(const DossierSortie &) = delete;

    // Makes `dossier` with its missing parents. `provisoire`: a new folder whose parent is there waits
    // under its provisional name. `tenu`: the run's own folder, held. Throws Erreur.
    void creer(const QString &dossier, bool provisoire, bool tenu);
    // Holds `dossier`, already there; nothing when a folder is held already, or when `dossier` is not
    // there (the checks that follow say so). Throws Erreur when another run holds it past the wait.
    void tenir(const QString &dossier);

    // Where the file for `cible` goes in the folder under its provisional name; empty when it goes
    // beside its target.
    QByteArray ici(const QString &cible) const;
    bool enAttente() const { return !m_provisoire.isEmpty(); }
    const QString &provisoire() const { return m_provisoire; }
    const QString & final() const { return m_final; }
    // The folders made, the outermost first.
    const std::vector<QString> &faits() const { return m_faits; }

    // Brings the provisional folder's entries to the disk and gives it its name. `unParUn` comes back
    // true when a folder of that name appeared meanwhile: it is held, and the files go into it one by one.
    std::optional<Erreur> nommer(bool &unParUn);
    // Delivered: lets go, and removes the provisional folder emptied one by one.
    void achever();
    // Taken back: the folders made go, while empty, and the folder is let go.
    void reprendre();

private:
    void tenirExistant(const QString &dossier);
    void lacher();

    DossierTenu m_tenu; // the folder under its provisional name
    int m_verrou = -1;  // a folder already there, held
    QString m_final;
    QString m_provisoire;
    std::vector<QString> m_faits;
};

// The failure of a run whose folder another holds.
Erreur dossierOccupe(const QString &dossier);
