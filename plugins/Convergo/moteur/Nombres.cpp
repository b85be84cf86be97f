#include "Nombres.h"

namespace {

bool queDesChiffres(QStringView texte)
{
    for (QChar c : texte)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Whether a fraction, given by its digits, rounds the whole part up: above one half, or exactly one
// half next to an odd whole part.
bool arrondirAuDessus(QStringView fraction, qint32 entier)
{
    if (fraction.isEmpty() || fraction.front() < u'5')
        return false;
    if (fraction.front() > u'5')
        return true;
    for (QChar c : fraction.mid(1))
        if (c != u'0')
            return true;
    return entier % 2 == 1;
}

} // namespace

NombreLu lireEntier16(const QString &texte, const QString &separateurDecimal)
{
    QStringView reste(texte);
    while (reste.startsWith(u' '))
        reste = reste.mid(1);
    while (reste.endsWith(u' '))
        reste.chop(1);

    bool negatif = false;
    if (reste.startsWith(u'+') || reste.startsWith(u'-')) {
        negatif = reste.front() == u'-';
        reste = reste.mid(1);
    }
    const qsizetype separateur = separateurDecimal.isEmpty() ? -1 : reste.indexOf(separateurDecimal);
    QStringView entiers = separateur < 0 ? reste : reste.left(separateur);
    const QStringView fraction =
        separateur < 0 ? QStringView() : reste.mid(separateur + separateurDecimal.size());
    if ((entiers.isEmpty() && fraction.isEmpty()) || !queDesChiffres(entiers) || !queDesChiffres(fraction))
        return {};

    // Exact decimal arithmetic: long runs of digits can neither wrap nor lose the half.
    while (entiers.startsWith(u'0'))
        entiers = entiers.mid(1);
    if (entiers.size() > 5)
        return {NombreLu::Statut::HorsLimites, 0};
    qint32 valeur = 0;
    for (QChar c : entiers)
        valeur = valeur * 10 + (c.unicode() - u'0');
    if (arrondirAuDessus(fraction, valeur))
        ++valeur;
    if (negatif)
        valeur = -valeur;
    if (valeur < -32768 || valeur > 32767)
        return {NombreLu::Statut::HorsLimites, 0};
    return {NombreLu::Statut::Lu, static_cast<qint16>(valeur)};
}
