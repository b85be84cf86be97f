#pragma once

#include "DossierSortie.h"
#include "Export.h"

#include "erreurs/Erreur.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class FichierTemporaire;

// What one run writes into its output folder, and only that, recorded one by one: the folders it made,
// and each file written whole without a name where the file system allows it (else under a hidden name
// of ours beside its target: FichierTemporaire), so that a run killed leaves nothing. Nothing takes its
// name before the delivery: then every file's data reaches the disk, the files take their names, and the
// project last, once they are on disk, so that a crash never leaves a project naming files that are not.
// A file that a name held before is kept aside under a hidden name until the delivery has succeeded; a
// delivery that fails puts it back. A run that fails, or is stopped, takes back what it made and nothing
// else: files others wrote meanwhile stay, and a folder it made goes only when it is then empty.
// A run's own output folder is held from its making (creerDossier) or tenir() to the delivery or the
// taking back (DossierSortie): another run into it waits, then is refused.
// Files may be written from several threads at once. The work is spread by job: the write handle
// (LivraisonFichier.cpp), the checks (VerificationCibles.cpp), naming and exchanging and taking back
// (Nommage.cpp), the batch delivery (LivraisonGroupee.cpp), the early flush (DurabiliteAvancee.cpp),
// the descriptors kept open (DescripteursTenus), the output folder (DossierSortie).
class PLATEFORME_EXPORT Livraison
{
    struct Entree;

public:
    // What a failed run leaves: nothing, or, for a run whose failures leave what was written, the new files
    // already complete whose names nothing held (an earlier project is restored all the same).
    enum class SiEchec
    {
        ToutReprendre,
        GarderNouveaux,
    };

    // A file the run means to write, and how many bytes it will take.
    struct Cible
    {
        QString chemin;
        qint64 octets = 0;
    };

    // One file written by other code, in place, at any offset: created beside its target under a temporary
    // name, at its final size, and recorded at once. terminer() hands it over complete, to be named at the
    // delivery; dropped before that, it is removed.
    class PLATEFORME_EXPORT Fichier
    {
    public:
        Fichier(Fichier &&) noexcept;
        ~Fichier();
        Fichier &operator=(Fichier &&) = delete;

        // The file itself, for the code that writes it (the decoding helper, handed it open).
        int fd() const;
        void terminer();

    private:
        friend class Livraison;
        Fichier(Livraison::Entree &entree, std::unique_ptr<FichierTemporaire> fichier);
        Livraison::Entree *m_entree; // its record, which stays where it is while others are added
        std::unique_ptr<FichierTemporaire> m_fichier;
    };

    // Where a run that makes its output folder writes: in it, or, for a folder whose parent is there, in a
    // folder of its own under a temporary name beside it, named at the delivery with everything in it at
    // once (each file then needs no name of its own to wait under). Only for runs that take everything back
    // when they fail.
    enum class DossierNeuf
    {
        Direct,
        Provisoire,
    };

    // When the files' data are waited for: all at the delivery, where the runs of a batch share the waits;
    // or, for a run delivered alone, those already complete at avancerDurabilite() from that call on, while
    // the run writes the rest.
    enum class Attente
    {
        ALaLivraison,
        Avancee,
    };

    explicit Livraison(SiEchec siEchec = SiEchec::ToutReprendre,
                       DossierNeuf dossierNeuf = DossierNeuf::Direct,
                       Attente attente = Attente::ALaLivraison);
    // Takes back what was not delivered.
    ~Livraison();
    Livraison(const Livraison &) = delete;
    Livraison &operator=(const Livraison &) = delete;

    // Creates the folder with the parents that are missing, and records those it made; with
    // DossierNeuf::Provisoire, the folder is the run's own and held from now on. Throws Erreur.
    void creerDossier(const QString &dossier);
    // Holds the run's output folder, already there, from now on; nothing when one is held already.
    // Throws Erreur (Echec::DossierOccupe) when another run still holds it after a while.
    void tenir(const QString &dossier);

    // Before the first write: each target may be replaced (nothing there, or a regular file that is not
    // protected; never a symbolic link) and its folder's file system has room for all of them, the files
    // they replace being kept until the delivery. Throws Erreur naming the file, or the folder, that fails.
    void verifier(const std::vector<Cible> &cibles) const;

    // The three throw Erreur naming the target; what was written is recorded first.
    void ecrire(const QString &chemin, const QByteArray &contenu);
    // The file `source` copied to `chemin`.
    void copier(const QString &chemin, const QString &source);
    Fichier ouvrir(const QString &chemin, qint64 taille);
    // The project file: named last.
    void ecrireProjet(const QString &chemin, const QByteArray &contenu);

    // With Attente::Avancee, starts waiting, on a thread of its own, for the data of the files complete so
    // far, while the caller writes the rest: the delivery then waits only for those. No file may be
    // completing meanwhile. Otherwise nothing.
    void avancerDurabilite();

    // Delivers this run alone; on failure takes it back and throws Erreur naming the file that failed.
    void livrer();
    // Delivers several runs with one flush: every write-back started first, then each waited for. Each
    // run that fails is taken back; its failure comes back at its index. Throws only for want of memory.
    static std::vector<std::optional<Erreur>> livrer(const std::vector<Livraison *> &livraisons);

    // Takes back what this run made, now.
    void reprendre();

private:
    struct Entree
    {
        QString cible;
        QByteArray temporaire; // its name while it waits, empty while it has none; once named over an
                               // earlier file, that file's
        QByteArray ici;        // its name in the folder under a provisional name, if it goes there
        // Where it lies for now, for the failures that name its folder.
        const QByteArray &ou() const { return temporaire.isEmpty() ? ici : temporaire; }
        dev_t peripherique = 0;
        ino_t inode = 0;
        bool complet = false;
        bool projet = false;
        bool nomme = false;
        bool remplace = false; // named over an earlier file, kept under `temporaire`
        bool abandonne = false;
        bool durable = false; // its data waited for before the delivery
        int fd = -1;          // kept open from its completion to its flush, within the process's allowance
    };
    // The files avancerDurabilite waits for, and the errno of each once it has.
    struct Avance
    {
        std::vector<Entree *> entrees;
        std::vector<int> pannes;
        std::thread fil;
    };

    Entree &enregistrer(const FichierTemporaire &fichier, bool projet);
    static void remettre(Entree &entree, FichierTemporaire &fichier);
    void fermerTous();
    void ecrireEntier(const QString &chemin, const QByteArray &contenu, bool projet);
    // Nommage.cpp
    std::optional<Erreur> nommer(Entree &entree);
    void defaire(Entree &entree);
    // DurabiliteAvancee.cpp
    std::optional<Erreur> rejoindreAvance();
    void achever();

    SiEchec m_siEchec;
    DossierNeuf m_dossierNeuf;
    Attente m_attente;
    DossierSortie m_sortie;
    std::mutex m_verrou;
    std::deque<Entree> m_entrees;
    std::optional<Avance> m_avance;
    bool m_livree = false;
};
