/*
 * Turns the local clock into the path of a folder named by the second of the day, and recognises
 * such names again.
 */
#include "DossierDeLaSeconde.h"

#include <QTime>

namespace DossierDeLaSeconde {

int secondesDepuisMinuit()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

QString chemin(const QString &temporaire, int seconde, const QString &suffixe)
{
    QString dossier = temporaire;
    if (!dossier.endsWith(u'/'))
        dossier += u'/';
    return dossier + QString::number(seconde) + suffixe + u'/';
}

bool estUnNom(QByteArrayView nom)
{
    // Five digits at most keep the sum below within int. QString::number writes no leading zero,
    // so "0" passes and "007" does not.
    if (nom.isEmpty() || nom.size() > 5 || (nom.size() > 1 && nom.front() == '0'))
        return false;
    int seconde = 0;
    for (const char chiffre : nom) {
        if (chiffre < '0' || chiffre > '9')
            return false;
        seconde = seconde * 10 + (chiffre - '0');
    }
    return seconde < 86400;
}

} // namespace DossierDeLaSeconde
