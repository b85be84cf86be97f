#pragma once

#include "confinement/Budget.h"
#include "protocole/Trame.h"

#include <cstdint>

// What the caller and the unpacking helper passerel-desarchiveur say to each other, one Trame a message,
// over the helper's socket: its opening (OuvertureAuxiliaire), one request with the archive and the
// destination folder open, then the names expanded in pieces and the answer. The helper's answers are data
// the caller checks, never trusts.

inline constexpr std::uint16_t VersionDesarchivage = 1;

enum class GenreDesarchivage : std::uint16_t
{
    Ouverture = 1, // → OuvertureAuxiliaire
    Demande,       // → DemandeDesarchivage, the filter, the archive's path; descriptors: archive, folder
    Noms,          // ← names expanded, each ended by '\n', in UTF-8
    Reponse,       // ← ReponseDesarchivage, then its French description in UTF-8
};

struct DemandeDesarchivage
{
    std::uint8_t remplacer = 0;
    std::int32_t entrees = 0;
    std::int64_t octets = 0, rapport = 0, marge = 0;
    std::uint32_t longueurFiltre = 0, longueurNom = 0;
    // The locale libarchive converts names under, loaded before the walls are up.
    char locale[32] = "C.UTF-8";
};

struct ReponseDesarchivage
{
    std::int32_t numero = 0; // 0: expanded; otherwise the catalogue's number
};

// A message of this protocol, at its version, to which its fields are then added.
inline Trame trameDesarchivage(GenreDesarchivage genre)
{
    return Trame(VersionDesarchivage, std::uint16_t(genre));
}
