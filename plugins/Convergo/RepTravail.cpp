#include "RepTravail.h"

#include "temporaire/DossierDeLaSeconde.h"
#include "temporaire/DossierTemporaire.h"

#include <cerrno>

QString RepTravail::creer()
{
    // Folders left by runs that were killed: nobody else would ever remove them.
    const QString temporaire = dossierTemporaire();
    retirerAbandonnes(temporaire, DossierDeLaSeconde::estUnNom);
    const QString chemin = DossierDeLaSeconde::chemin(temporaire, m_horloge());
    // Private to the user: the archive's content is nobody else's business.
    if (!m_dossier.creer(chemin))
        throw refusDossierTravail(errno, chemin);
    return chemin;
}

void RepTravail::vider()
{
    m_dossier.retirer();
}
