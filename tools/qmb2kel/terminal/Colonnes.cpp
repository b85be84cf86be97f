#include "Colonnes.h"

#include "locale/LocaleDuFil.h"

#include <QChar>

#include <algorithm>
#include <vector>

#include <wchar.h>

namespace {

// glibc's own table of widths, which terminals follow, read under UTF-8 whatever the process's locale
// (LocaleDuFil around each use); a character it does not know takes one column.
int colonnesDe(char32_t point)
{
    const int n = ::wcwidth(wchar_t(point));
    return n < 0 ? 1 : n;
}

struct Caractere
{
    qsizetype debut, taille; // in UTF-16 units
    int colonnes;
};

std::vector<Caractere> caracteres(QStringView texte)
{
    const LocaleDuFil utf8("C.UTF-8");
    std::vector<Caractere> liste;
    for (qsizetype i = 0; i < texte.size();) {
        const bool paire =
            i + 1 < texte.size() && texte[i].isHighSurrogate() && texte[i + 1].isLowSurrogate();
        const char32_t point = paire ? QChar::surrogateToUcs4(texte[i], texte[i + 1]) : texte[i].unicode();
        const qsizetype taille = paire ? 2 : 1;
        liste.push_back({i, taille, colonnesDe(point)});
        i += taille;
    }
    return liste;
}

} // namespace

int colonnes(QStringView texte)
{
    int somme = 0;
    for (const Caractere &caractere : caracteres(texte))
        somme += caractere.colonnes;
    return somme;
}

QString eliderAuMilieu(const QString &texte, int largeur)
{
    if (colonnes(texte) <= largeur)
        return texte;
    const QString marque = QStringLiteral("...");
    if (largeur < marque.size())
        return QString(std::max(largeur, 0), u'.');
    const std::vector<Caractere> liste = caracteres(texte);
    // The end gets the half left over by the start, so that neither side is cut through a wide character.
    int reste = largeur - int(marque.size());
    int gauche = reste / 2;
    qsizetype finDebut = 0;
    size_t i = 0;
    for (; i < liste.size() && liste[i].colonnes <= gauche; ++i) {
        gauche -= liste[i].colonnes;
        reste -= liste[i].colonnes;
        finDebut = liste[i].debut + liste[i].taille;
    }
    size_t j = liste.size();
    for (; j > i && liste[j - 1].colonnes <= reste; --j)
        reste -= liste[j - 1].colonnes;
    // A mark whose character went stays out with it.
    while (j < liste.size() && liste[j].colonnes == 0)
        ++j;
    const qsizetype debutFin = j < liste.size() ? liste[j].debut : texte.size();
    return texte.left(finDebut) + marque + texte.mid(debutFin);
}
