#pragma once

#include "Limites.h"

#include <cstdint>

// What the files of one extraction may take together once expanded, and which bound says so.
struct Plafond
{
    enum class Raison
    {
        Limite,        // the caller's absolute bound
        Amplification, // the archive's own size times Limites::rapport
        EspaceLibre,   // the free space of the workspace's file system
    };
    std::int64_t octets = 0;
    Raison raison = Raison::Limite;
    std::int64_t tailleArchive = 0;
    std::int64_t rapport = 0;
};

// The least of the three bounds, for an archive of `tailleArchive` bytes expanded where `espaceLibre` bytes
// are free (negative: unknown).
Plafond plafond(const Limites &limites, std::int64_t tailleArchive, std::int64_t espaceLibre);

// The expanded size of the files so far, against the bound. A file counts up to its last byte, holes
// included, so that a sparse entry cannot claim a huge size for free.
class Volume
{
public:
    explicit Volume(const Plafond &plafond) : m_plafond(plafond) {}

    // Throws Refus when the files done so far and the current one, at `taille` bytes, pass the bound.
    void verifier(std::int64_t taille) const;
    void ajouter(std::int64_t taille) { m_total += taille; }

private:
    Plafond m_plafond;
    std::int64_t m_total = 0;
};
