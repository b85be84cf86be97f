#pragma once

#include "MenuLot.h"
#include "erreurs/Erreur.h"

#include <QString>

#include <mutex>
#include <vector>

class QTextStream;

// What a run tells its user on standard error, from several threads at once. On a terminal that
// understands it, one line updated in place follows the run ("[37/300] client2/accueil.qmb : 40/101
// boutons"); failures and warnings go above it as they happen, and it is gone at the end. Elsewhere
// (TERM=dumb, a pipe, -q) no control code is ever written. Every name is shown escaped, as error texts
// show them. Standard output gets the project paths alone, once they are on disk: on a terminal escaped
// too, so that no name or title can drive it.
class CompteRendu
{
public:
    struct Reglage
    {
        bool ligneEnPlace = false; // a terminal that takes "\r" and erase-line
        bool silencieux = false;
        bool lot = false;    // failures and warnings are named after their menu; a summary ends the run
        int colonnes = 80;   // the line in place is cut to it, so that it never wraps
        qsizetype total = 1; // menus in the batch
        // Standard output is a terminal: a person reads the paths there, escaped as error texts show
        // names. Elsewhere, or with -0, they keep their bytes, for the scripts that read them.
        bool sortieLue = false;
    };

    CompteRendu(const Reglage &reglage, QTextStream &sortie, QTextStream &erreurs);

    void progression(qsizetype rang, const QString &fichier, int faits, int total);
    void avertissement(const QString &fichier, const QString &texte);
    // As it happens, before the summary names it again.
    void echec(const QString &fichier, const Erreur &erreur);
    // The projects converted are on disk: their paths in the order of the menus, each ended by a line
    // feed or, with nul, a NUL byte. Written to the device under the output stream, as bytes, but to a
    // terminal without nul, escaped.
    void projets(const std::vector<MenuLot> &menus, bool nul);
    // For a check, each menu's answer on standard output, "FICHIER : OK" or its failure.
    void reponses(const std::vector<MenuLot> &menus);
    // The summary, then one line per failed menu in the order of the menus.
    void bilan(const std::vector<MenuLot> &menus, bool verification);
    // The line in place, if any, is cleared.
    void effacer();

private:
    void effacerLigne();
    void terminerLigne();
    void redessiner();
    QString prefixe(const QString &fichier) const;

    Reglage m_reglage;
    QTextStream &m_sortie;
    QTextStream &m_erreurs;
    std::mutex m_verrou;
    QString m_ligne;
    bool m_ligneAffichee = false;
};
