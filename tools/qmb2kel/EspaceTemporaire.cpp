#include "EspaceTemporaire.h"

#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"
#include "fichiers/SuppressionArbre.h"

#include <QDir>
#include <QTemporaryDir>

EspaceTemporaire::~EspaceTemporaire()
{
    vider(m_dossier);
}

QString EspaceTemporaire::creer()
{
    QTemporaryDir dossier(QDir::tempPath() + QStringLiteral("/qmb2kel-XXXXXX"));
    if (!dossier.isValid())
        throw Erreur(Echec::AccesChemin,
                     QStringLiteral("Le dossier de travail ne peut pas être créé dans %1 : %2")
                         .arg(citer(QDir::tempPath()), dossier.errorString()));
    // Removed by supprimerArbre, not QTemporaryDir: a tree past the system's path limit defeats the latter.
    dossier.setAutoRemove(false);
    m_dossier = dossier.path();
    return m_dossier + u'/';
}

void EspaceTemporaire::vider(const QString &)
{
    if (!m_dossier.isEmpty())
        supprimerArbre(m_dossier);
    m_dossier.clear();
}
