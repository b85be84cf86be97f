/*
 * Makes bytes printable in one pass: sequenceUtf8 measures the sequence at each position, and its
 * length decides between copying and escaping.
 */
#include "Citation.h"

#include "octets/Utf8.h"

#include <cstdio>

namespace {

void echapper(std::string &resultat, unsigned valeur)
{
    char texte[8];
    std::snprintf(texte, sizeof texte, "\\x%02X", valeur);
    resultat += texte;
}

} // namespace

std::string visibleEnOctets(std::string_view octets)
{
    std::string resultat;
    resultat.reserve(octets.size());
    // No increment here: each branch advances by what it consumed, one byte or a whole sequence.
    for (size_t i = 0; i < octets.size();) {
        char32_t point = 0;
        const int longueur = sequenceUtf8(octets, i, point);
        if (longueur == 0) {
            // Through unsigned char, since a signed char holding 0xE9 would widen to 0xFFFFFFE9
            // instead of giving \xE9.
            echapper(resultat, static_cast<unsigned char>(octets[i]));
            // One byte only, as the next may begin a valid sequence.
            ++i;
            continue;
        }
        if (point == U'\t')
            resultat += "\\t";
        else if (point == U'\n')
            resultat += "\\n";
        else if (point == U'\r')
            resultat += "\\r";
        else if (point < 0x20 || (point >= 0x7F && point <= 0x9F))
            echapper(resultat, unsigned(point));
        else
            resultat.append(octets.substr(i, size_t(longueur)));
        i += size_t(longueur);
    }
    return resultat;
}

std::string citerEnOctets(std::string_view octets)
{
    return "« " + visibleEnOctets(octets) + " »";
}
