#pragma once

#include "Bmp.h"

#include <array>
#include <cstddef>
#include <cstdint>

// One button bitmap written straight to its file, the same bytes as QImage::save(..., "BMP") gives for the
// surface the zone describes: the file, open on `fd` and already of its final size, gets its header and its
// white rows at once, and the rows taken from the source as they are decoded, each once. A write the
// system refuses throws RefusDecodage(Ecriture) with its errno.
class BitmapEnEcriture
{
public:
    // The resolution written in the header is the one the screen gives a new picture.
    BitmapEnEcriture(int fd, const ZoneDecoupe &zone, int pointsParMetreX, int pointsParMetreY);

    // The source's rows ys to ys + nombre - 1, inside zone.copie: row ys + k as BGR bytes from column
    // zone.copie.x, at premiere + k * pas.
    void ecrireLignes(int ys, int nombre, const unsigned char *premiere, std::ptrdiff_t pas);

private:
    int m_fd;
    ZoneDecoupe m_zone;
    std::array<char, EnteteBmp> m_entete;
    bool m_enteteEcrit = false;
};
