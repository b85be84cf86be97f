#pragma once

#include "Export.h"

#include <QByteArray>
#include <QString>

#include <vector>

// File names are bytes, not always UTF-8 (a name from an old archive: "caf\xE9.qmb"). Qt turns what it
// cannot decode into U+FFFD, and the name no longer leads back to the file. Here each byte outside a valid
// UTF-8 sequence becomes the lone surrogate U+DC80 + byte, which no valid decoding yields, so that the
// text gives the same bytes back; citer shows such a byte as \xNN.

// Valid UTF-8 as usual, each other byte escaped.
PLATEFORME_EXPORT QString nomDepuisOctets(const QByteArray &octets);
// The bytes nomDepuisOctets read; text from elsewhere as UTF-8.
PLATEFORME_EXPORT QByteArray octetsDuNom(const QString &nom);
// Whether the character is a byte that nomDepuisOctets escaped (the byte is its low eight bits).
PLATEFORME_EXPORT bool estOctetEchappe(QChar c);

// What Qt's file classes would ask the system, asked by the name's bytes. Links are followed.
PLATEFORME_EXPORT bool existe(const QString &chemin);
PLATEFORME_EXPORT bool estDossier(const QString &chemin);
// Absolute and cleaned, a relative path taken from the current folder's bytes.
PLATEFORME_EXPORT QString cheminAbsolu(const QString &chemin);
// Without links, "." or ".."; empty when it does not exist.
PLATEFORME_EXPORT QString cheminReel(const QString &chemin);

struct EntreeDossier
{
    QString nom;
    bool lien = false;    // a symbolic link; what follows is what it leads to
    bool dossier = false; // a folder
    bool fichier = false; // a regular file
};
// The entries of a folder but "." and "..", in the order of their bytes; none when it cannot be read.
PLATEFORME_EXPORT std::vector<EntreeDossier> lireDossier(const QString &dossier);

// A path as Qt's file dialog or a drop gives it, where a name that was not UTF-8 became U+FFFD: each such
// name is looked up in its folder by bytes, and replaced by the one entry that Qt would show the same way.
// A name that more than one entry, or none, would give is kept as it is.
PLATEFORME_EXPORT QString retrouverNomsPerdus(const QString &chemin);
