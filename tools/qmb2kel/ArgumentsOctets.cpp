#include "ArgumentsOctets.h"

#include "erreurs/Catalogue.h"

#include <QByteArray>
#include <QStringDecoder>

namespace {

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
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString caractere = utf8(octets.mid(i, longueur));
            if (!utf8.hasError()) {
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
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)utf8(octets);
        if (utf8.hasError())
            return QStringLiteral("« %1 »").arg(texteVisible(octets));
    }
    return std::nullopt;
}
