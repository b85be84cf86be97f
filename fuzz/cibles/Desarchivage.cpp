// The unpacking component over any bytes: all or nothing, and nothing outside its destination.

#include "Bac.h"
#include "Cibles.h"

#include "CreerDesarchiveur.h"
#include "erreurs/Erreur.h"

namespace {

// Low bounds keep each run small; the rules do not depend on them.
const Limites LimitesFuzz{4 * 1024 * 1024, 64};

} // namespace

void desarchivage(const QByteArray &entree)
{
    const QString bac = dossierDuBac(QString());
    const QString destination = dossierDuBac(QStringLiteral("destination"));
    const QString archive = archiveDuBac(entree);
    const QStringList avant = contenu(bac);

    Ref<_Desarchiveur> desarchiveur = creerDesarchiveur(LimitesFuzz);
    desarchiveur->setCheminArchive(archive);
    desarchiveur->setRepDestination(destination);
    QString filtre, liste;
    const int resultat = desarchiveur->Extraire(filtre, liste);
    if (resultat != 0) {
        verifierErreur(Erreur(resultat, desarchiveur->TexteErreur()));
        exiger(contenu(destination).isEmpty(), "une archive refusée n'écrit rien");
        exiger(liste.isEmpty(), "une archive refusée ne liste rien");
    }
    exiger(contenu(bac) == avant, "rien n'apparaît hors de la destination");
    vider(destination);
}
