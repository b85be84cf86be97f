/*
 * Rounds once through scientific notation, then places the decimal point by hand, so no exponent
 * reaches the text.
 */
#include "LigneNombre.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

QString ligneNombre(float valeur, const QString &separateurDecimal)
{
    const QString signe = valeur < 0 ? QStringLiteral("-") : QStringLiteral(" ");
    const double absolu = std::fabs(static_cast<double>(valeur));
    // Negative zero also gets the blank, since it is not below zero.
    if (absolu == 0.0)
        return signe + QStringLiteral("0 ");

    // "%.6e" rounds to seven significant digits once; the digits are then placed by the exponent.
    char tampon[32];
    std::snprintf(tampon, sizeof tampon, "%.6e", absolu);
    const QByteArray ecrit(tampon);
    // Skips the decimal point: 150 is written "1.500000e+02", giving digits 1500000 and exponent
    // 2, hence "150" and a fraction "0000" trimmed below.
    QByteArray chiffres = ecrit.left(1) + ecrit.mid(2, 6);
    const int exposant = std::atoi(ecrit.constData() + ecrit.indexOf('e') + 1);

    QByteArray entiers, fraction;
    if (exposant >= 6) {
        entiers = chiffres + QByteArray(exposant - 6, '0');
    } else if (exposant >= 0) {
        entiers = chiffres.left(exposant + 1);
        fraction = chiffres.mid(exposant + 1);
    } else {
        entiers = "0";
        // 0.05 has exponent -2: one zero goes before the digits.
        fraction = QByteArray(-exposant - 1, '0') + chiffres;
    }
    while (fraction.endsWith('0'))
        fraction.chop(1);
    QString texte = signe + QString::fromLatin1(entiers);
    if (!fraction.isEmpty())
        texte += separateurDecimal + QString::fromLatin1(fraction);
    return texte + u' ';
}
