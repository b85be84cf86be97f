#pragma once

#include "Bmp.h"
#include "confinement/Budget.h"
#include "protocole/Trame.h"

#include <cstdint>

// What the caller and the decoding helper passerel-decodeur say to each other, one Trame a message, over
// the helper's socket. One helper serves one run: it examines each picture the run names, handed open,
// then cuts the bitmaps from them into the files the caller makes and hands it one at a time, or decodes
// a preview into a memory file. The helper's answers are data the caller checks, never trusts.

inline constexpr std::uint16_t VersionDecodage = 1;

enum class GenreDecodage : std::uint16_t
{
    Ouverture = 1,  // → OuvertureAuxiliaire
    Examen,         // → ImageDemandee, the picture's descriptor
    Examinee,       // ← ExamenImage
    Accord,         // → std::int64_t: the coefficient memory the pictures cut from now on may hold together
    Decoupe,        // → DecoupeImage, then its ZoneDecoupe
    DemandeFichier, // ← BitmapRang: the helper will soon write this bitmap
    Fichier,        // → BitmapRang, the bitmap's file made at its size
    BitmapEcrit,    // ← BitmapRang: its last row is written (or, without files, decoded)
    ImageLue,       // ← ImageDemandee: read to its end
    Apercu,         // → ApercuDemande, a memory file of largeur × hauteur × 3 bytes
    ApercuEcrit,    // ← ImageDemandee: its rows are in the memory file, BGR, top first
    Refus,          // ← RefusImage, then a technical detail (libjpeg's English words, at most DetailMax)
};

// A message of this protocol, at its version, to which its fields are then added.
inline Trame trameDecodage(GenreDecodage genre)
{
    return Trame(VersionDecodage, std::uint16_t(genre));
}

struct ImageDemandee
{
    std::uint32_t image = 0; // its rank, the caller's choice at its Examen
};

struct ExamenImage
{
    std::uint32_t image = 0;
    std::int32_t largeur = 0, hauteur = 0;
    // As CoutJpeg reads the markers: coefficients held for the whole picture, blocks visited, scans.
    std::int64_t memoire = 0, travail = 0;
    std::int32_t passes = 0;
};

struct DecoupeImage
{
    std::uint32_t image = 0;
    std::uint32_t bitmaps = 0; // ZoneDecoupe that follow
    std::uint8_t ecrire = 0;   // 0: rows decoded and dropped, no file asked for
    std::int32_t pointsParMetreX = 0, pointsParMetreY = 0;
};

struct BitmapRang
{
    std::uint32_t image = 0, bitmap = 0;
};

struct ApercuDemande
{
    std::uint32_t image = 0;
    std::int32_t diviseur = 1; // 1, 2, 4 or 8, through libjpeg's scaled inverse DCT
    std::int32_t largeur = 0, hauteur = 0;
};

enum class GenreRefus : std::uint16_t
{
    PasJpeg,    // not a JPEG file, or an empty one
    Tronquee,   // cut short
    Precision,  // valeur: bits per sample
    Memoire,    // valeur: the MiB it may take
    Endommagee, // the detail says what libjpeg stumbled on
    Passes,     // valeur: the most scans a picture may have
    Malformee,  // a segment's length is less than its own two bytes
    Ecriture,   // valeur: errno writing the bitmap `bitmap`
    Dimensions, // the preview asked does not have the size the caller expected
    Ressource,  // valeur: errno of the system refusing a thread
    Interne,    // what the decoder could not do otherwise; the detail says what
};

struct RefusImage
{
    std::uint32_t image = 0;
    std::uint32_t bitmap = 0;
    GenreRefus genre = GenreRefus::Interne;
    std::int64_t valeur = 0;
};

inline constexpr std::size_t DetailMax = 200;
