#pragma once

#include "Limites.h"

// The expanded size of the files so far, against the bound. A file counts up to its last byte, holes
// included, so that a sparse entry cannot claim a huge size for free.
class Volume
{
public:
    explicit Volume(const Limites &limites) : m_plafond(limites.octets) {}

    // Throws Erreur when the files done so far and the current one, at `taille` bytes, pass the bound.
    void verifier(qint64 taille) const;
    void ajouter(qint64 taille) { m_total += taille; }

private:
    qint64 m_plafond;
    qint64 m_total = 0;
};
