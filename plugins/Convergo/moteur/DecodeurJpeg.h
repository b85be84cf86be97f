#pragma once

#include "BudgetDecodage.h"

#include <QSize>
#include <QString>

#include <memory>

// One JPEG picture read as a stream of rows with libjpeg-turbo, with the settings Qt's reader uses
// (integer slow DCT, fancy upsampling, its CMYK formula), so that every pixel equals a QImage load. Rows
// come out as 24-bit BGR, the order of a BMP file. Only real 8-bit JPEG data is taken: anything else, a
// stream cut anywhere or damaged so that the library would make pixels up, fails with Erreur naming the
// file, and so does a decoding that `surveillance` cuts short. A warning that changes no pixel is let
// through, as Qt does.
class DecodeurJpeg
{
public:
    // Opens the file and reads its header.
    explicit DecodeurJpeg(const QString &chemin, Surveillance surveillance = {});
    ~DecodeurJpeg();
    DecodeurJpeg(const DecodeurJpeg &) = delete;
    DecodeurJpeg &operator=(const DecodeurJpeg &) = delete;

    QSize taille() const;

    // Takes the decoding memory of the surveillance, then starts the decoding of the columns gauche to gauche
    // + largeur - 1 (widened by the library to its blocks, and by a margin: the edge of a crop is upsampled
    // otherwise than the same pixel in the whole).
    void demarrer(int gauche, int largeur);
    // The next row to come.
    int ligne() const;
    // Passes over rows without colour conversion.
    void sauter(int lignes);
    // Decodes the next row; the pointer gives its pixel at column gauche, valid until the next call.
    const uchar *lire();
    // Throws Erreur when the surveillance asks to stop.
    void verifierArret() const;
    // Reads the rest of the stream to its end, so that a damaged or truncated end fails too.
    void terminer();

private:
    struct Etat;
    std::unique_ptr<Etat> m_etat;
};
