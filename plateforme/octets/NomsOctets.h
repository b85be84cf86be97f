#pragma once

#include "Export.h"

#include <QByteArray>
#include <QString>

// File names are bytes, not always UTF-8 (a name from an old archive: "caf\xE9.qmb"). Qt turns what it
// cannot decode into U+FFFD, and the name no longer leads back to the file. Here each byte outside a valid
// UTF-8 sequence becomes the lone surrogate U+DC00 + byte (U+DC80 to U+DCFF), which no valid decoding yields,
// so that the text gives the same bytes back; citer shows such a byte as \xNN.

// Valid UTF-8 as usual, each other byte escaped.
PLATEFORME_EXPORT QString nomDepuisOctets(const QByteArray &octets);
// The bytes nomDepuisOctets read; text from elsewhere as UTF-8.
PLATEFORME_EXPORT QByteArray octetsDuNom(const QString &nom);
// Whether the character is a byte that nomDepuisOctets escaped (the byte is its low eight bits).
PLATEFORME_EXPORT bool estOctetEchappe(QChar c);
