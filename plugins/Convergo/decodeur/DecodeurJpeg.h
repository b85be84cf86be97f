#pragma once

#include <cstdint>
#include <memory>

// A real progressive picture has about ten scans; each scan goes over the whole picture again.
inline constexpr int PassesMax = 100;

// One JPEG picture read as a stream of rows with libjpeg-turbo, with the settings Qt's reader uses
// (integer slow DCT, fancy upsampling, its CMYK formula), so that every pixel equals a QImage load. Rows
// come out as 24-bit BGR, the order of a BMP file. Only real 8-bit JPEG data is taken: anything else, a
// stream cut inside its data or damaged so that the library would make pixels up, or more scans than
// PassesMax, throws RefusDecodage. A warning that changes no pixel is let through, as Qt does.
class DecodeurJpeg
{
public:
    // Reads the header of the picture open on `fd` (read from its start, left open). libjpeg may take
    // `memoire` bytes of coefficients for it, beyond a working allowance.
    DecodeurJpeg(int fd, std::int64_t memoire);
    ~DecodeurJpeg();
    DecodeurJpeg(const DecodeurJpeg &) = delete;
    DecodeurJpeg &operator=(const DecodeurJpeg &) = delete;

    int largeur() const;
    int hauteur() const;

    // Before demarrer: decodes at 1/diviseur of the size (2, 4 or 8) through the library's scaled inverse
    // DCT, far cheaper than decoding whole and scaling down. largeur() and hauteur() are then those of the
    // rows to come; columns given to demarrer count in them.
    void reduire(int diviseur);

    // Starts the decoding of the columns gauche to gauche + largeur - 1 (widened by the library to its
    // blocks, and by a margin: the edge of a crop is upsampled otherwise than the same pixel in the whole).
    void demarrer(int gauche, int largeur);
    // The next row to come.
    int ligne() const;
    // Passes over rows without colour conversion.
    void sauter(int lignes);
    // Decodes the next row; the pointer gives its pixel at column gauche, valid until the next call.
    const unsigned char *lire();
    // Reads the rest of the stream to its end, so that a damaged or truncated end fails too.
    void terminer();

private:
    struct Etat;
    std::unique_ptr<Etat> m_etat;
};
