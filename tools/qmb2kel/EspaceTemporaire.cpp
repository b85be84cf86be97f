#include "EspaceTemporaire.h"

#include "erreurs/Erreur.h"

#include <QDir>

QString EspaceTemporaire::creer()
{
    m_dossier = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qmb2kel-XXXXXX"));
    if (!m_dossier->isValid())
        throw Erreur(Echec::AccesChemin,
                     QStringLiteral("Le dossier de travail ne peut pas être créé dans « %1 » : %2")
                         .arg(QDir::tempPath(), m_dossier->errorString()));
    return m_dossier->path() + u'/';
}

void EspaceTemporaire::vider(const QString &)
{
    m_dossier.reset();
}
