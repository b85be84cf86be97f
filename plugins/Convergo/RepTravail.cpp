#include "RepTravail.h"

#include <QDir>
#include <QTime>

int RepTravail::secondesDepuisMinuit()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

QString RepTravail::creer()
{
    QString chemin = QDir::tempPath();
    if (!chemin.endsWith(u'/'))
        chemin += u'/';
    chemin += QString::number(m_horloge()) + u'/';
    // Private to the user: the archive's content is nobody else's business.
    if (!QDir().mkdir(chemin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw Erreur(
            Echec::AccesChemin,
            QStringLiteral("Le dossier de travail « %1 » existe déjà ou ne peut pas être créé.").arg(chemin));
    return chemin;
}

void RepTravail::vider(const QString &dossier)
{
    QDir(dossier).removeRecursively();
}
