/*
 * Decodes through the table-based conversion to UTF-8, and encodes with Qt's own converter.
 */
#include "PageCode.h"

#include "Cp1252.h"

#include <QStringEncoder>

namespace PageCode {

namespace {
constexpr const char *Nom = "windows-1252";
}

QString decoder(const QByteArray &octets)
{
    // The explicit length keeps zero bytes inside the data.
    return QString::fromStdString(
        utf8DepuisCp1252(std::string_view(octets.constData(), size_t(octets.size()))));
}

QByteArray encoder(const QString &texte)
{
    QStringEncoder encodeur(Nom);
    return encodeur.encode(texte);
}

} // namespace PageCode
