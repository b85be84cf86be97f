#include "Deploiement.h"

#include "Donnees.h"
#include "Systeme.h"
#include "fichiers/SuppressionDansDossier.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using Composants = std::vector<std::string>;

// What this extraction created below the destination, to take it back if it cannot finish.
class Chantier
{
public:
    Chantier(int destination, bool remplacer) : m_destination(destination), m_remplacer(remplacer) {}
    ~Chantier()
    {
        if (!m_termine)
            defaire();
    }
    Chantier(const Chantier &) = delete;
    Chantier &operator=(const Chantier &) = delete;

    void creerDossier(const Composants &composants) { ouvrirDossiers(composants, composants.size()); }
    // The file, created anew and open for writing, after the folders above it. Replacing removes the old
    // file first rather than writing through it, as it may have other names elsewhere.
    Descripteur creerFichier(const Composants &composants)
    {
        const int parent = ouvrirDossiers(composants, composants.size() - 1);
        const char *nom = composants.back().c_str();
        if (m_remplacer && ::unlinkat(parent, nom, 0) != 0 && errno != ENOENT)
            echecSysteme(cheminDe(composants, composants.size()), errno);
        Descripteur fichier(
            ::openat(parent, nom, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!fichier.valide())
            echecSysteme(cheminDe(composants, composants.size()), errno);
        noterCreation(composants, composants.size());
        return fichier;
    }
    void terminer() { m_termine = true; }

private:
    struct DossierOuvert
    {
        std::string nom;
        Descripteur dossier;
        bool cree; // by this extraction
    };

    // Only what was created below a folder that was already there: removing it removes the rest.
    void noterCreation(const Composants &composants, size_t combien)
    {
        if (combien == 1 || !m_chaine.at(size_t(combien - 2)).cree)
            m_creations.emplace_back(composants.begin(), composants.begin() + std::ptrdiff_t(combien));
    }

    // The folder made of the first `combien` components, each created when missing (umask applies). The
    // folders of the last path stay open: an archive lists a folder's entries together, so each folder is
    // opened once rather than once per entry below it.
    int ouvrirDossiers(const Composants &composants, size_t combien)
    {
        size_t communs = 0;
        while (communs < m_chaine.size() && communs < combien && m_chaine[communs].nom == composants[communs])
            ++communs;
        m_chaine.erase(m_chaine.begin() + std::ptrdiff_t(communs), m_chaine.end());
        for (size_t n = communs + 1; n <= combien; ++n) {
            const std::string &composant = composants[n - 1];
            const int parent = n == 1 ? m_destination : m_chaine.back().dossier.fd();
            const bool cree = ::mkdirat(parent, composant.c_str(), 0755) == 0;
            if (cree)
                noterCreation(composants, n);
            else if (errno != EEXIST)
                echecSysteme(cheminDe(composants, n), errno);
            Descripteur dossier = ouvrirSousDossier(parent, composant);
            if (!dossier.valide())
                echecSysteme(cheminDe(composants, n), errno);
            m_chaine.push_back({composant, std::move(dossier), cree});
        }
        return combien == 0 ? m_destination : m_chaine.at(combien - 1).dossier.fd();
    }

    // Best effort, newest first. What was created inside a new folder goes with it.
    void defaire() noexcept
    {
        m_chaine.clear();
        for (auto creation = m_creations.crbegin(); creation != m_creations.crend(); ++creation) {
            Descripteur parent(::fcntl(m_destination, F_DUPFD_CLOEXEC, 0));
            for (size_t n = 0; parent.valide() && n + 1 < creation->size(); ++n)
                parent = ouvrirSousDossier(parent.fd(), (*creation)[n]);
            if (parent.valide())
                supprimerArbre(parent.fd(), creation->back().c_str());
        }
    }

    int m_destination;
    bool m_remplacer;
    std::vector<DossierOuvert> m_chaine;
    std::vector<Composants> m_creations;
    bool m_termine = false;
};

void ecrireBloc(int fichier, const BlocDonnees &bloc, const std::string &chemin)
{
    size_t ecrits = 0;
    while (ecrits < bloc.taille) {
        const ssize_t n = ::pwrite(fichier, bloc.octets + ecrits, bloc.taille - ecrits,
                                   bloc.position + std::int64_t(ecrits));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            echecSysteme(chemin, n < 0 ? errno : ENOSPC);
        ecrits += size_t(n);
    }
}

// The entry's data written at their offsets; a trailing hole is made by extending the file.
std::int64_t ecrireFichier(ArchiveLue &archive, archive_entry *entree, const Volume &volume,
                           const Descripteur &fichier, const std::string &chemin)
{
    const std::int64_t taille = lireDonnees(
        archive, entree, volume, [&](const BlocDonnees &bloc) { ecrireBloc(fichier.fd(), bloc, chemin); });
    if (::ftruncate(fichier.fd(), taille) != 0)
        echecSysteme(chemin, errno);
    return taille;
}

[[noreturn]] void changee(const ArchiveLue &archive)
{
    archive.illisible("elle a changé pendant l'extraction");
}

} // namespace

std::vector<std::string> deployer(ArchiveLue &archive, const Plan &plan, int destination,
                                  const Plafond &plafond, bool remplacer)
{
    Chantier chantier(destination, remplacer);
    Volume volume(plafond);
    std::vector<std::string> noms;
    size_t rang = 0;
    while (archive_entry *entree = archive.suivante()) {
        if (rang == plan.size())
            changee(archive);
        const ElementPrevu &prevu = plan[rang++];
        const ElementPrevu lu = examiner(archive.get(), entree, rang);
        if (lu.composants != prevu.composants || lu.dossier != prevu.dossier)
            changee(archive);
        if (!prevu.retenu || prevu.composants.empty())
            continue;
        if (prevu.dossier) {
            chantier.creerDossier(prevu.composants);
            noms.push_back(prevu.chemin() + '/');
        } else {
            volume.ajouter(ecrireFichier(archive, entree, volume, chantier.creerFichier(prevu.composants),
                                         prevu.chemin()));
            noms.push_back(prevu.chemin());
        }
    }
    if (rang != plan.size())
        changee(archive);
    chantier.terminer();
    return noms;
}
