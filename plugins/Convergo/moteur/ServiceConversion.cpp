#include "ServiceConversion.h"

QString convertir(const HoteConversion &hote, const QString &CheminFichierQMB, QString &CheminRepSortie)
{
    Ref<_Desarchiveur> desarchiveur = hote.creerDesarchiveur();
    const QString repTravail = hote.espace.creer();

    desarchiveur->setCheminArchive(CheminFichierQMB);
    desarchiveur->setRepDestination(repTravail);
    desarchiveur->setRemplacerExistants(false);
    QString filtre, liste;
    if (const int resultat = desarchiveur->Extraire(filtre, liste); resultat != 0)
        throw ErreurDesarchivage(resultat, desarchiveur->TexteErreur());

    if (!CheminRepSortie.endsWith(u'/'))
        CheminRepSortie += u'/';
    const QString cheminProjet = hote.executer({repTravail, CheminRepSortie});
    hote.espace.vider(repTravail);
    return cheminProjet;
}
