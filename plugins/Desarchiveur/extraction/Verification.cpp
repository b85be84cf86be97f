#include "Verification.h"

#include "NomEntree.h"
#include "Systeme.h"
#include "erreurs/Erreur.h"

#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

enum class Nature
{
    Fichier,
    Dossier
};

QString cheminJusquA(const ElementPrevu &element, qsizetype n)
{
    return element.composants.first(n).join(QLatin1Char('/'));
}

// Each path of the archive with what it will be; a file's folders count as folders even when the archive
// does not list them. Names are kept as a tree, each below its folder's node, so that checking an entry
// costs its length, not the square of its depth.
class Noms
{
public:
    void verifier(const ElementPrevu &element, bool remplacer, const Limites &limites)
    {
        int dossier = 0;
        for (qsizetype n = 1; n <= element.composants.size(); ++n) {
            const Nature nature =
                n == element.composants.size() && !element.dossier ? Nature::Fichier : Nature::Dossier;
            const std::pair<int, QString> cle{dossier, element.composants.at(n - 1)};
            auto vu = m_noeuds.find(cle);
            if (vu == m_noeuds.end()) {
                // Every folder the paths imply counts, listed or not: thousands of files each deep below
                // folders of its own would otherwise create a hundred thousand folders.
                if (m_noeuds.size() >= limites.entrees)
                    throw Erreur(Echec::ArchiveTropVolumineuse,
                                 QStringLiteral("Elle créerait plus de %1 fichiers et dossiers.")
                                     .arg(limites.entrees));
                vu = m_noeuds.insert(cle, Noeud{int(m_noeuds.size()) + 1, nature});
            } else if (vu->nature != nature)
                throw Erreur(Echec::EntreeEnDouble,
                             citer(cheminJusquA(element, n)) +
                                 QStringLiteral(" y est à la fois un fichier et un dossier."));
            else if (nature == Nature::Fichier && !remplacer)
                throw Erreur(Echec::EntreeEnDouble,
                             citer(cheminJusquA(element, n)) + QStringLiteral(" y figure deux fois."));
            dossier = vu->numero;
        }
    }

private:
    struct Noeud
    {
        int numero;
        Nature nature;
    };
    QHash<std::pair<int, QString>, Noeud> m_noeuds;
};

[[noreturn]] void dejaPresent(const QString &chemin, bool remplacer)
{
    throw Erreur(Echec::EcritureArchiveImpossible,
                 citer(chemin) + (remplacer
                                      ? QStringLiteral(" existe déjà dans le dossier de destination et "
                                                       "ne peut pas être remplacé.")
                                      : QStringLiteral(" existe déjà dans le dossier de destination.")));
}

// What the destination already holds along the entry's path: folders may be entered, a file may be
// replaced when allowed, anything else refuses the archive.
void verifierPlace(const ElementPrevu &element, int destination, bool remplacer)
{
    Descripteur tenu;
    int dossier = destination;
    for (qsizetype n = 1; n <= element.composants.size(); ++n) {
        const QString &composant = element.composants.at(n - 1);
        struct stat etat = {};
        if (::fstatat(dossier, nomSurDisque(composant).constData(), &etat, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return;
            echecSysteme(cheminJusquA(element, n), errno);
        }
        const bool dernier = n == element.composants.size();
        const bool versUnDossier = !dernier || element.dossier;
        if (!versUnDossier && S_ISREG(etat.st_mode) && remplacer)
            return;
        if (!versUnDossier || !S_ISDIR(etat.st_mode))
            dejaPresent(cheminJusquA(element, n), remplacer);
        if (dernier)
            return;
        tenu = ouvrirSousDossier(dossier, composant);
        if (!tenu.valide())
            echecSysteme(cheminJusquA(element, n), errno);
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
