#pragma once

#include "Export.h"

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of the desktops these menus come from. Every byte maps to one character
// and back, the five bytes the code page leaves undefined included, so values survive a round trip.
namespace PageCode {

PLATEFORME_EXPORT QString decoder(const QByteArray &octets);
PLATEFORME_EXPORT QByteArray encoder(const QString &texte);

} // namespace PageCode
