#include "ServiceConversion.h"

#include "NomsConnus.h"

namespace {

// The job text is cut at "|": a folder holding one would send the run somewhere else.
void verifierSansBarre(const QString &dossier, const QString &role)
{
    if (dossier.contains(u'|'))
        throw Erreur(Echec::NomFichierIncorrect,
                     QStringLiteral("Le %1 « %2 » contient « | », qui ne peut pas figurer dans son chemin.")
                         .arg(role, dossier));
}

} // namespace

QString convertir(const HoteConversion &hote, const QString &CheminFichierQMB, QString &CheminRepSortie)
{
    verifierSansBarre(CheminRepSortie, QStringLiteral("dossier de sortie"));
    Ref<_Desarchiveur> desarchiveur = hote.creerDesarchiveur();
    const QString repTravail = hote.espace.creer();
    verifierSansBarre(repTravail, QStringLiteral("dossier de travail"));

    desarchiveur->setCheminArchive(CheminFichierQMB);
    desarchiveur->setRepDestination(repTravail);
    desarchiveur->setRemplacerExistants(false);
    QString filtre, liste;
    if (const int resultat = desarchiveur->Extraire(filtre, liste); resultat != 0)
        throw ErreurDesarchivage(resultat, desarchiveur->TexteErreur());

    if (!CheminRepSortie.endsWith(u'/'))
        CheminRepSortie += u'/';
    const QString cheminProjet = hote.executer(repTravail + NomsConnus::BtnIni + u'|' + CheminRepSortie);
    hote.espace.vider(repTravail);
    return cheminProjet;
}
