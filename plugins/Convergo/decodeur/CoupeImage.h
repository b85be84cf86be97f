#pragma once

#include "Bmp.h"

#include <cstddef>
#include <vector>

class DecodeurJpeg;

// Where the bitmaps cut from one picture go.
class DestinationsBitmaps
{
public:
    virtual ~DestinationsBitmaps() = default;
    // The file of bitmap `rang`, open and of its final size, asked as its first row comes: the rank in
    // the zones given to couperImage.
    virtual int ouvrir(std::size_t rang) = 0;
    // Its last row is written (or, without files, decoded); its file is no longer used.
    virtual void ecrit(std::size_t rang) = 0;
};

// Cuts from one picture, decoded once as a stream, each bitmap of `zones`: rows that none of them needs
// are skipped, columns outside all of them are not decoded, and each decoded row goes to the files of the
// bitmaps that take it, after a few more rows at most; a bitmap is told written as soon as its last row
// is. Memory follows the width decoded, not the bitmaps. Without `ecrire`, the rows are dropped and no file
// is asked for: the picture is checked as the conversion reads it. The stream is read to its end. Throws
// RefusDecodage.
void couperImage(DecodeurJpeg &image, const std::vector<ZoneDecoupe> &zones, bool ecrire, int pointsParMetreX,
                 int pointsParMetreY, DestinationsBitmaps &destinations);
