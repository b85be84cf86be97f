#pragma once

#include "LigneEnPlace.h"
#include "MenuLot.h"
#include "erreurs/Erreur.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QTextStream;

// What a run tells its user on standard error, from several threads at once. On a terminal that
// understands it, one line updated in place follows the run ("[37/300] client2/accueil.qmb : 40/101
// boutons"), redrawn at most ten times a second, its latest state drawn in the end; failures and warnings
// go above it as they happen, and it is gone at the end. Elsewhere (TERM=dumb, a pipe, -q) no control
// code is ever written. Every name is shown escaped, as error texts show them. Standard output gets the
// project paths alone, once they are on disk: on a terminal escaped too, so that no name or title can
// drive it.
class CompteRendu
{
public:
    using Horloge = std::function<std::chrono::steady_clock::time_point()>;

    struct Reglage
    {
        bool ligneEnPlace = false; // a terminal that takes "\r" and erase-line
        bool silencieux = false;
        bool lot = false; // failures and warnings are named after their menu; a summary ends the run
        std::function<int()> colonnes = [] { return 80; }; // the terminal's width, read at each redraw
        qsizetype total = 1;                               // menus in the batch
        // Standard output is a terminal: a person reads the paths there, escaped as error texts show
        // names. Elsewhere, or with -0, they keep their bytes, for the scripts that read them.
        bool sortieLue = false;
        Horloge horloge = std::chrono::steady_clock::now;
    };

    // A line may be redrawn once in this time; a state that must wait is drawn when it is over.
    static constexpr std::chrono::milliseconds Intervalle{100};

    CompteRendu(const Reglage &reglage, QTextStream &sortie, QTextStream &erreurs);
    ~CompteRendu();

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
    // The line in place, if any, is drawn in its latest state, then cleared.
    void effacer();

private:
    // Under m_verrou.
    void terminerLigne();
    // The latest state is to be seen: drawn now if the line may be redrawn, else by the watcher once it may.
    void montrer();
    // The state waiting is drawn if the line may be redrawn now, or forced.
    void dessinerEnAttente(bool force);
    QString prefixe(const QString &fichier) const;
    // The thread that draws a state left waiting once its time comes.
    void veiller();

    Reglage m_reglage;
    QTextStream &m_sortie;
    std::mutex m_verrou;
    LigneEnPlace m_ligne;
    // The latest state of the line: debut, the name, fin; m_enAttente while it is not drawn.
    QString m_debut, m_nom, m_fin;
    bool m_enAttente = false;
    std::optional<std::chrono::steady_clock::time_point> m_dernierDessin;
    std::condition_variable m_reveil;
    bool m_arret = false;
    std::thread m_veilleur;
};
