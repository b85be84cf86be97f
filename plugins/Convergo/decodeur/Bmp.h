#pragma once

#include <cstdint>

// The 24-bit BMP files of the button bitmaps: what both the caller, who makes each file at its size, and
// the decoder, who writes its rows, know of them.

inline constexpr int EnteteBmp = 14 + 40;

// Rows are padded to a multiple of four bytes.
inline std::int64_t octetsParLigneBmp(int largeur)
{
    return ((std::int64_t(largeur) * 24 + 31) / 32) * 4;
}

inline std::int64_t tailleFichierBmp(int largeur, int hauteur)
{
    return EnteteBmp + octetsParLigneBmp(largeur) * hauteur;
}

// A rectangle of pixels; empty when either side is not positive.
struct Rectangle
{
    std::int32_t x = 0, y = 0, largeur = 0, hauteur = 0;

    bool vide() const { return largeur <= 0 || hauteur <= 0; }
    std::int32_t droite() const { return x + largeur; } // one past the last column
    std::int32_t bas() const { return y + hauteur; }    // one past the last row
};

// What a button's bitmap shows: a picture of largeur × hauteur whose pixel (x, y) is the source's
// (origineX + x, origineY + y) when that point lies in `copie`, white otherwise.
struct ZoneDecoupe
{
    std::int32_t largeur = 0, hauteur = 0;
    std::int32_t origineX = 0, origineY = 0;
    Rectangle copie; // in the source's coordinates, inside both the source and the bitmap
};
