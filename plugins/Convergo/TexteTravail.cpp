/*
 * Packs a job's two folders into one text and unpacks them again; refusing the bar when writing is
 * what lets reading cut at it without further checks.
 */
#include "TexteTravail.h"

#include "NomsConnus.h"
#include "Textes.h"
#include "erreurs/Erreur.h"

#include <QStringList>

namespace TexteTravail {

void verifierSansBarre(const QString &dossier, const QString &role)
{
    if (dossier.contains(u'|'))
        throw Erreur(Echec::NomFichierIncorrect,
                     QStringLiteral("Le %1 %2 contient %3, qui ne peut pas figurer dans son chemin.")
                         .arg(role, citer(dossier), citer(QStringLiteral("|"))));
}

QString ecrire(const TravailConversion &travail)
{
    verifierSansBarre(travail.repSortie, QStringLiteral("dossier de sortie"));
    verifierSansBarre(travail.repTravail, QStringLiteral("dossier de travail"));
    return travail.repTravail + NomsConnus::BtnIni + u'|' + travail.repSortie;
}

TravailConversion lire(const QString &Tag)
{
    const QStringList pieces = Tag.split(u'|');
    // A text without a bar gives a single piece and fails here; "x|" gives two, the second one
    // empty.
    if (pieces.size() < 2)
        throw Erreur(Echec::AppelIncorrect, QStringLiteral("Le travail ne nomme pas de dossier de sortie."));
    return {DChe(pieces.at(0)), pieces.at(1)};
}

} // namespace TexteTravail
