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

// Each path of the archive with what it will be; a file's folders count as folders even when the archive
// does not list them.
void verifierNoms(const ElementPrevu &element, QHash<QString, Nature> &vus, bool remplacer)
{
    for (qsizetype n = 1; n <= element.composants.size(); ++n) {
        const QString chemin = element.composants.first(n).join(QLatin1Char('/'));
        const Nature nature =
            n == element.composants.size() && !element.dossier ? Nature::Fichier : Nature::Dossier;
        const auto vu = vus.constFind(chemin);
        if (vu == vus.cend())
            vus.insert(chemin, nature);
        else if (*vu != nature)
            throw Erreur(Echec::EntreeEnDouble,
                         citer(chemin) + QStringLiteral(" y est à la fois un fichier et un dossier."));
        else if (nature == Nature::Fichier && !remplacer)
            throw Erreur(Echec::EntreeEnDouble, citer(chemin) + QStringLiteral(" y figure deux fois."));
    }
}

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
        const QString chemin = element.composants.first(n).join(QLatin1Char('/'));
        struct stat etat = {};
        if (::fstatat(dossier, nomSurDisque(composant).constData(), &etat, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return;
            echecSysteme(chemin, errno);
        }
        const bool dernier = n == element.composants.size();
        const bool versUnDossier = !dernier || element.dossier;
        if (!versUnDossier && S_ISREG(etat.st_mode) && remplacer)
            return;
        if (!versUnDossier || !S_ISDIR(etat.st_mode))
            dejaPresent(chemin, remplacer);
        if (dernier)
            return;
        tenu = ouvrirSousDossier(dossier, composant);
        if (!tenu.valide())
            echecSysteme(chemin, errno);
        dossier = tenu.fd();
    }
}

} // namespace

void verifierPlan(const Plan &plan, int destination, bool remplacer)
{
    QHash<QString, Nature> vus;
    for (const ElementPrevu &element : plan) {
        verifierNoms(element, vus, remplacer);
        if (element.retenu)
            verifierPlace(element, destination, remplacer);
    }
}
