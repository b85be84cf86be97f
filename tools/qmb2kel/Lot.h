#pragma once

#include "ConversionFichier.h"
#include "erreurs/Erreur.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class QTextStream;

// What a run over one or several archives tells. Standard output gets the project paths alone, in the
// order of the archives, once the projects are on disk, so that a script reads them line by line;
// standard error gets the failures, each naming its file when there are several. On a terminal, each menu
// also gets one line on standard error, updated in place while it is converted (buttons cut of all), and
// several end with a summary line. The conversions may report from several threads at once.
class CompteRendu
{
public:
    // colonnes: the terminal's width, to which the line updated in place is cut so that it never wraps.
    CompteRendu(const QStringList &fichiers, bool terminal, QTextStream &sortie, QTextStream &erreurs,
                int colonnes = 80);

    void progression(qsizetype rang, int faits, int total);
    // At once, on standard error: the line under way is cleared first and drawn again after, so that the
    // two never mix; named after its menu as a failure is.
    void avertissement(qsizetype rang, const QString &texte);
    // Its path waits for projetsSurDisque.
    void converti(qsizetype rang, const QString &projet);
    // Also after converti, when its project could not be made durable.
    void echec(qsizetype rang, const Erreur &erreur);
    // Stopped by a signal: nothing more is said of it.
    void abandon(qsizetype rang);
    // The converted menus' projects are on disk: their paths, in the order of the archives.
    void projetsSurDisque();
    // After the last menu: on a terminal, the summary of several.
    void bilan();

private:
    struct Etat
    {
        bool commence = false;
        int faits = 0;
        int total = 0;
        bool fini = false;
        std::optional<QString> projet;
        std::optional<Erreur> erreur;
    };

    void terminer(qsizetype rang);
    void direEchec(qsizetype rang);
    QString nom(qsizetype rang) const;
    QString prefixe(qsizetype rang) const;
    QString avancement(qsizetype rang) const;
    void effacerLigne();
    void redessiner();

    QStringList m_fichiers;
    bool m_terminal;
    QTextStream &m_sortie;
    QTextStream &m_erreurs;
    int m_colonnes;
    std::mutex m_verrou;
    std::vector<Etat> m_etats;
    qsizetype m_publies = 0;
    bool m_ligneAffichee = false;
};

// The project folder of an archive: its file name without the .qmb extension, whatever its case.
QString nomDossierProjet(const QString &fichierQmb);

// Calls travail(i) for each i from 0 to n - 1, up to `taches` at once, each on a thread of its own; once a
// signal is received, no further one starts.
void repartir(qsizetype n, int taches, const std::function<void(qsizetype)> &travail);

// qmb2kel FICHIER.qmb DOSSIER. Returns true when it was converted; throws Interruption after a signal.
bool convertirUn(const QString &fichier, const QString &dossier, const Reglages &reglages,
                 CompteRendu &compteRendu);

// Converts each archive into parent/<its folder name>/, `taches` at a time, going on after a failure. The
// first archive of a folder name claims the folder: a later one of the same name is refused, never written
// over it. The projects are named together at the end, once all their files are on disk: one flush for
// the batch. Returns true when every archive was converted; throws Interruption after a signal, once the
// menus being converted are undone and those already converted named.
bool convertirLot(const QStringList &fichiers, const QString &parent, const Reglages &reglages, int taches,
                  CompteRendu &compteRendu);

// qmb2kel --verifier: one line per archive on `sortie`, "FICHIER : OK" or the failure, then a summary.
// Returns true when every archive would convert; throws Interruption after a signal.
bool verifierLot(const QStringList &fichiers, const Reglages &reglages, int taches, QTextStream &sortie);
