#include "EcritureAtomique.h"

#include "FichierTemporaire.h"
#include "NomsLocaux.h"
#include "erreurs/Erreur.h"

#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int ouvrirSource(const QString &source)
{
    const int entree = ::open(octetsDuNom(source).constData(), O_RDONLY | O_CLOEXEC);
    if (entree < 0)
        throw Erreur(Echec::FichierIntrouvable, source);
    struct stat etat;
    if (::fstat(entree, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(entree);
        throw Erreur(Echec::FichierIntrouvable, source);
    }
    return entree;
}

void ecrireAtomiquement(const QString &chemin, const QByteArray &contenu)
{
    FichierTemporaire fichier(chemin);
    fichier.ecrireA(0, contenu.constData(), contenu.size());
    fichier.remplacer();
}

void copierAtomiquement(const QString &source, const QString &destination)
{
    const int entree = ouvrirSource(source);
    const auto fermer = qScopeGuard([entree] { ::close(entree); });
    FichierTemporaire sortie(destination);
    sortie.copier(entree);
    sortie.remplacer();
}
