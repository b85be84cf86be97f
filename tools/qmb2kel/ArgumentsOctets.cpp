#include "ArgumentsOctets.h"

#include "erreurs/Catalogue.h"

#include <QByteArray>

namespace {

// Qt writes U+FFFD for what it cannot decode: the text then no longer gives the same bytes back.
bool utf8Valide(const QByteArray &octets)
{
    return QString::fromUtf8(octets).toUtf8() == octets;
}

// The bytes as text, each byte that is not part of a valid UTF-8 character written \xNN.
QString texteVisible(const QByteArray &octets)
{
    QString texte;
    for (qsizetype i = 0; i < octets.size();) {
        const uchar tete = uchar(octets[i]);
        const qsizetype longueur = tete < 0x80    ? 1
                                   : tete >= 0xF0 ? 4
                                   : tete >= 0xE0 ? 3
                                   : tete >= 0xC2 ? 2
                                                  : 0;
        if (longueur > 0 && i + longueur <= octets.size()) {
            const QByteArray sequence = octets.mid(i, longueur);
            const QString caractere = QString::fromUtf8(sequence);
            if (utf8Valide(sequence)) {
                texte += visible(caractere);
                i += longueur;
                continue;
            }
        }
        texte += QStringLiteral("\\x") + QString::number(tete, 16).toUpper().rightJustified(2, u'0');
        ++i;
    }
    return texte;
}

} // namespace

std::optional<QString> argumentNonUtf8(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray octets(argv[i]);
        if (!utf8Valide(octets))
            return QStringLiteral("« %1 »").arg(texteVisible(octets));
    }
    return std::nullopt;
}
