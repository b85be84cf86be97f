#include "ServiceConversion.h"

#include "erreurs/CausesSysteme.h"
#include "fichiers/NomsLocaux.h"

#include <QScopeGuard>

#include <cerrno>

QString convertir(const HoteConversion &hote, const QString &CheminFichierQMB, QString &CheminRepSortie)
{
    // The confined unpacking could only say it may not open it.
    if (estDossier(CheminFichierQMB))
        throw erreurSysteme(EISDIR, QStringLiteral("En ouvrant le menu"), CheminFichierQMB);
    Ref<_Desarchiveur> desarchiveur = hote.creerDesarchiveur();
    const QString repTravail = hote.espace.creer();
    // On every path: a failed run would leave the menu's content in the temporary folder, and the same
    // second of a later day would find the folder taken.
    const auto vider = qScopeGuard([&] { hote.espace.vider(); });

    desarchiveur->setCheminArchive(CheminFichierQMB);
    desarchiveur->setRepDestination(repTravail);
    desarchiveur->setRemplacerExistants(false);
    QString filtre = hote.entrees, liste;
    if (const int resultat = desarchiveur->Extraire(filtre, liste); resultat != 0)
        throw ErreurDesarchivage(resultat, desarchiveur->TexteErreur());

    if (!CheminRepSortie.endsWith(u'/'))
        CheminRepSortie += u'/';
    return hote.executer({repTravail, CheminRepSortie});
}
