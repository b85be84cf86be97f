#include "Verification.h"

#include "Refus.h"
#include "Systeme.h"
#include "erreurs/Citation.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <unordered_map>

namespace {

enum class Nature
{
    Fichier,
    Dossier
};

// A name below the folder node numbered `first`.
using Cle = std::pair<int, std::string>;

struct HachageCle
{
    size_t operator()(const Cle &cle) const noexcept
    {
        return std::hash<std::string>()(cle.second) ^ (std::hash<int>()(cle.first) * 0x9E3779B97F4A7C15ULL);
    }
};

// Each path of the archive with what it will be; a file's folders count as folders even when the archive
// does not list them. Names are kept as a tree, each below its folder's node, so that checking an entry
// costs its length, not the square of its depth.
class Noms
{
public:
    void verifier(const ElementPrevu &element, bool remplacer, const Limites &limites)
    {
        int dossier = 0;
        for (size_t n = 1; n <= element.composants.size(); ++n) {
            const Nature nature =
                n == element.composants.size() && !element.dossier ? Nature::Fichier : Nature::Dossier;
            auto vu = m_noeuds.find(Cle{dossier, element.composants[n - 1]});
            if (vu == m_noeuds.end()) {
                // Every folder the paths imply counts, listed or not: thousands of files each deep below
                // folders of its own would otherwise create a hundred thousand folders.
                if (m_noeuds.size() >= size_t(limites.entrees))
                    throw Refus(Echec::ArchiveTropVolumineuse, "Elle créerait plus de " +
                                                                   std::to_string(limites.entrees) +
                                                                   " fichiers et dossiers.");
                vu = m_noeuds
                         .emplace(Cle{dossier, element.composants[n - 1]},
                                  Noeud{int(m_noeuds.size()) + 1, nature})
                         .first;
            } else if (vu->second.nature != nature)
                throw Refus(Echec::EntreeEnDouble, citerEnOctets(cheminDe(element.composants, n)) +
                                                       " y est à la fois un fichier et un dossier.");
            else if (nature == Nature::Fichier && !remplacer)
                throw Refus(Echec::EntreeEnDouble,
                            citerEnOctets(cheminDe(element.composants, n)) + " y figure deux fois.");
            dossier = vu->second.numero;
        }
    }

private:
    struct Noeud
    {
        int numero;
        Nature nature;
    };
    std::unordered_map<Cle, Noeud, HachageCle> m_noeuds;
};

[[noreturn]] void dejaPresent(const std::string &chemin, bool remplacer)
{
    throw Refus(Echec::EcritureArchiveImpossible,
                citerEnOctets(chemin) + (remplacer ? " existe déjà dans le dossier de destination et "
                                                     "ne peut pas être remplacé."
                                                   : " existe déjà dans le dossier de destination."));
}

// What the destination already holds along the entry's path: folders may be entered, a file may be
// replaced when allowed, anything else refuses the archive.
void verifierPlace(const ElementPrevu &element, int destination, bool remplacer)
{
    Descripteur tenu;
    int dossier = destination;
    for (size_t n = 1; n <= element.composants.size(); ++n) {
        const std::string &composant = element.composants[n - 1];
        struct stat etat = {};
        if (::fstatat(dossier, composant.c_str(), &etat, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return;
            echecSysteme(cheminDe(element.composants, n), errno);
        }
        const bool dernier = n == element.composants.size();
        const bool versUnDossier = !dernier || element.dossier;
        if (!versUnDossier && S_ISREG(etat.st_mode) && remplacer)
            return;
        if (!versUnDossier || !S_ISDIR(etat.st_mode))
            dejaPresent(cheminDe(element.composants, n), remplacer);
        if (dernier)
            return;
        tenu = ouvrirSousDossier(dossier, composant);
        if (!tenu.valide())
            echecSysteme(cheminDe(element.composants, n), errno);
        dossier = tenu.fd();
    }
}

} // namespace

void verifierPlan(const Plan &plan, int destination, bool remplacer, const Limites &limites)
{
    Noms noms;
    for (const ElementPrevu &element : plan) {
        noms.verifier(element, remplacer, limites);
        if (element.retenu)
            verifierPlace(element, destination, remplacer);
    }
}
