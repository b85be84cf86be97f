#include "Colonnes.h"

#include <QChar>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

struct Plage
{
    char32_t premier, dernier;
};

// The characters Unicode 14 gives an East Asian width of Wide or Fullwidth, and the ideographic planes
// whatever they hold yet: two columns on a terminal, as wcwidth counts them.
constexpr Plage Larges[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x3247},   {0x3250, 0x4DBF},   {0x4E00, 0xA4C6},   {0xA960, 0xA97C},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6B},   {0xFF01, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x16FE0, 0x1B2FB}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F200, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393},
    {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E},
    {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567},
    {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5},
    {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC},
    {0x1F7E0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAF6},
    {0x20000, 0x3FFFD},
};

bool large(char32_t point)
{
    const auto plage =
        std::upper_bound(std::begin(Larges), std::end(Larges), point,
                         [](char32_t p, const Plage &suivante) { return p < suivante.premier; });
    return plage != std::begin(Larges) && point <= std::prev(plage)->dernier;
}

// What a terminal draws over the character before: combining marks, format characters but the soft
// hyphen, and Hangul's medial vowels and final consonants.
bool sansLargeur(char32_t point)
{
    switch (QChar::category(point)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        return true;
    case QChar::Other_Format:
        return point != 0xAD;
    default:
        return point >= 0x1160 && point <= 0x11FF;
    }
}

struct Caractere
{
    qsizetype debut, taille; // in UTF-16 units
    int colonnes;
};

std::vector<Caractere> caracteres(QStringView texte)
{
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

int colonnesDe(char32_t point)
{
    if (sansLargeur(point))
        return 0;
    return large(point) ? 2 : 1;
}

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
