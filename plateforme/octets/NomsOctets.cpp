/*
 * Converts file names between raw bytes and QString without losing the bytes that are not UTF-8.
 * Decoding moves on by one valid sequence or one escaped byte at a time; encoding cuts the text at
 * each escape and converts the stretches between as UTF-8.
 */
#include "NomsOctets.h"

#include "Utf8.h"

#include <string_view>

namespace {

// Added to the byte itself: 0xE9 becomes U+DCE9, and subtracting gives 0xE9 back.
constexpr char16_t Echappement = 0xDC00;

} // namespace

QString nomDepuisOctets(const QByteArray &octets)
{
    QString nom;
    nom.reserve(octets.size());
    for (qsizetype i = 0; i < octets.size();) {
        char32_t point = 0;
        if (const int longueur =
                sequenceUtf8(std::string_view(octets.constData(), size_t(octets.size())), size_t(i), point)) {
            if (point < 0x10000) {
                nom += QChar(char16_t(point));
            } else {
                nom += QChar(QChar::highSurrogate(point));
                nom += QChar(QChar::lowSurrogate(point));
            }
            i += longueur;
        } else {
            nom += QChar(char16_t(Echappement + uchar(octets[i])));
            ++i;
        }
    }
    return nom;
}

bool estOctetEchappe(QChar c)
{
    return c.unicode() >= Echappement + 0x80 && c.unicode() <= Echappement + 0xFF;
}

QByteArray octetsDuNom(const QString &nom)
{
    QByteArray octets;
    octets.reserve(nom.size());
    qsizetype debut = 0;
    // U+1F480 is held as D83D DC80, whose second half looks just like the escaped byte 0x80; only
    // the unit before it tells them apart.
    for (qsizetype i = 0; i < nom.size(); ++i) {
        // A low surrogate after a high one is half of a character, never an escaped byte.
        if (!estOctetEchappe(nom[i]) || (i > 0 && nom[i - 1].isHighSurrogate()))
            continue;
        octets += QStringView(nom).sliced(debut, i - debut).toUtf8();
        octets += char(nom[i].unicode() - Echappement);
        debut = i + 1;
    }
    octets += QStringView(nom).sliced(debut).toUtf8();
    return octets;
}
