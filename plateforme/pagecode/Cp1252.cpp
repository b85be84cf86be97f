/*
 * Converts each byte to a code point, through the table for 0x80 to 0x9F and unchanged elsewhere,
 * then writes it as one, two or three bytes of UTF-8.
 */
#include "Cp1252.h"

namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t Plage80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

std::string utf8DepuisCp1252(std::string_view octets)
{
    std::string texte;
    texte.reserve(octets.size() * 2);
    for (const char octet : octets) {
        // char may be signed: without the cast, bytes from 0x80 up could turn negative and miss
        // the table.
        const auto valeur = static_cast<unsigned char>(octet);
        const char16_t point = valeur >= 0x80 && valeur < 0xA0 ? Plage80[valeur - 0x80] : valeur;
        if (point < 0x80) {
            texte += char(point);
        } else if (point < 0x800) {
            texte += char(0xC0 | (point >> 6));
            texte += char(0x80 | (point & 0x3F));
        } else {
            // 0x80 maps to 0x20AC, written E2 82 AC; 0xE9 stays 0xE9 and takes the two-byte branch
            // as C3 A9.
            texte += char(0xE0 | (point >> 12));
            texte += char(0x80 | ((point >> 6) & 0x3F));
            texte += char(0x80 | (point & 0x3F));
        }
    }
    return texte;
}
