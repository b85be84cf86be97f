#pragma once

#include <cstdint>

// What decoding a JPEG file will cost, read from its markers alone before libjpeg is given the file: the
// memory of the coefficients libjpeg keeps for the whole picture, and the work of its scans. Never more
// lenient than libjpeg: a segment whose length cannot be followed (less than the two bytes of the length
// itself) is malforme, where libjpeg would go on reading what follows as markers; a picture whose markers
// end otherwise early costs what was read, and libjpeg then refuses it with its own words.
struct CoutJpeg
{
    // Bytes of coefficients held from the first scan to the last: a progressive picture, or one whose
    // components come in scans of their own; 0 for a picture decoded row by row.
    std::int64_t memoire = 0;
    // Blocks visited over all the scans, a refinement scan weighed by the coefficients it walks in each
    // block, plus the output of each block (weighed thirty-two visits for a picture held whole, whose
    // skipped rows are decoded all the same).
    std::int64_t travail = 0;
    int passes = 0;
    bool malforme = false;
};

// The picture open on `fd`. Throws nothing: an unreadable file costs nothing.
CoutJpeg coutJpeg(int fd);
