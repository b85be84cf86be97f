/*
 * Builds, without creating it, a temporary folder's path from a second of the day, 0 to 86399, and
 * a suffix.
 */
#include "DossierDeLaSeconde.h"

#include <QDir>
#include <QTime>

namespace DossierDeLaSeconde {

int secondesDepuisMinuit()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

QString chemin(int seconde, const QString &suffixe)
{
    QString dossier = QDir::tempPath();
    if (!dossier.endsWith(u'/'))
        dossier += u'/';
    return dossier + QString::number(seconde) + suffixe + u'/';
}

} // namespace DossierDeLaSeconde
