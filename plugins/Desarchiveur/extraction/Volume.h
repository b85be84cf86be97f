#pragma once

#include "Limites.h"

#include <cstdint>

// The expanded size of the files so far, against the bound. A file counts up to its last byte, holes
// included, so that a sparse entry cannot claim a huge size for free.
class Volume
{
public:
    explicit Volume(const Limites &limites) : m_plafond(limites.octets) {}

    // Throws Refus when the files done so far and the current one, at `taille` bytes, pass the bound.
    void verifier(std::int64_t taille) const;
    void ajouter(std::int64_t taille) { m_total += taille; }

private:
    std::int64_t m_plafond;
    std::int64_t m_total = 0;
};
