#include "RepTravail.h"

#include "fichiers/DossierDeLaSeconde.h"

#include <QDir>

QString RepTravail::creer()
{
    // Folders left by runs that were killed: nobody else would ever remove them.
    retirerAbandonnes(QDir::tempPath(), DossierDeLaSeconde::estUnNom);
    const QString chemin = DossierDeLaSeconde::chemin(m_horloge());
    // Private to the user: the archive's content is nobody else's business.
    if (!m_dossier.creer(chemin))
        throw Erreur(Echec::AccesChemin,
                     QStringLiteral("Le dossier de travail %1 existe déjà ou ne peut pas être créé.")
                         .arg(citer(chemin)));
    return chemin;
}

void RepTravail::vider(const QString &)
{
    m_dossier.retirer();
}
