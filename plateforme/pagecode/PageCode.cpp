#include "PageCode.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace PageCode {

namespace {
constexpr const char *Nom = "windows-1252";
}

QString decoder(const QByteArray &octets)
{
    QStringDecoder decodeur(Nom);
    return decodeur.decode(octets);
}

QByteArray encoder(const QString &texte)
{
    QStringEncoder encodeur(Nom);
    return encodeur.encode(texte);
}

} // namespace PageCode
