/*
 * Checks UTF-8 one sequence at a time: the first byte fixes the length and the smallest code point
 * allowed, each later byte adds six bits, and the total is checked last. estUtf8 walks a whole
 * string this way, and an empty one passes.
 */
#include "Utf8.h"

// `i` must lie inside `octets`: the first byte is read before any check of length. `point` may
// hold a partial value when 0 is returned.
int sequenceUtf8(std::string_view octets, size_t i, char32_t &point)
{
    const auto octet = [&](size_t k) { return static_cast<unsigned char>(octets[k]); };
    const unsigned char tete = octet(i);
    int longueur = 0;
    char32_t minimum = 0;
    if (tete < 0x80) {
        point = tete;
        return 1;
    }
    if (tete >= 0xC2 && tete <= 0xDF) {
        longueur = 2;
        point = tete & 0x1F;
        minimum = 0x80;
    } else if (tete >= 0xE0 && tete <= 0xEF) {
        longueur = 3;
        point = tete & 0x0F;
        minimum = 0x800;
    } else if (tete >= 0xF0 && tete <= 0xF4) {
        longueur = 4;
        point = tete & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + size_t(longueur) > octets.size())
        return 0;
    for (int k = 1; k < longueur; ++k) {
        if ((octet(i + size_t(k)) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (octet(i + size_t(k)) & 0x3F);
    }
    // E0 80 80 has the right shape but gives 0, below 0x800; ED A0 80 gives U+D800, a surrogate.
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return longueur;
}

bool estUtf8(std::string_view octets)
{
    char32_t point = 0;
    for (size_t i = 0; i < octets.size();) {
        const int longueur = sequenceUtf8(octets, i, point);
        if (longueur == 0)
            return false;
        i += size_t(longueur);
    }
    return true;
}
