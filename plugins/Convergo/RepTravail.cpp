#include "RepTravail.h"

#include "fichiers/DossierDeLaSeconde.h"
#include "fichiers/SuppressionArbre.h"

#include <QDir>

QString RepTravail::creer()
{
    const QString chemin = DossierDeLaSeconde::chemin(m_horloge());
    // Private to the user: the archive's content is nobody else's business.
    if (!QDir().mkdir(chemin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw Erreur(Echec::AccesChemin,
                     QStringLiteral("Le dossier de travail %1 existe déjà ou ne peut pas être créé.")
                         .arg(citer(chemin)));
    return chemin;
}

void RepTravail::vider(const QString &dossier)
{
    supprimerArbre(dossier);
}
