/*
 * Bounds the bytes an extraction may expand to. plafond() keeps the smallest bound together with
 * the reason it won, and Volume::verifier measures a size against it, wording the refusal from
 * that reason. Checking leaves the total unchanged.
 */
#include "Volume.h"

#include "Refus.h"

#include <algorithm>
#include <string>

namespace {

// As French writes numbers: groups of three digits apart by a narrow no-break space.
std::string enFrancais(std::int64_t nombre)
{
    const std::string chiffres = std::to_string(nombre < 0 ? -nombre : nombre);
    std::string texte = nombre < 0 ? "-" : "";
    for (size_t i = 0; i < chiffres.size(); ++i) {
        // A space goes before a digit when the digits left are a multiple of three: 1234567 gets
        // one at i = 1 (6 left) and i = 4 (3 left).
        if (i > 0 && (chiffres.size() - i) % 3 == 0)
            texte += "\u202F";
        texte += chiffres[i];
    }
    return texte;
}

} // namespace

Plafond plafond(const Limites &limites, std::int64_t tailleArchive, std::int64_t espaceLibre)
{
    Plafond resultat{limites.octets, Plafond::Raison::Limite, tailleArchive, limites.rapport};
    // Dividing first detects a product that would overflow; the result then saturates at the
    // maximum, which can never be the smaller bound below. The floor of 1 avoids dividing by zero.
    const std::int64_t amplifiee =
        tailleArchive > (std::numeric_limits<std::int64_t>::max() - limites.marge) /
                            std::max<std::int64_t>(limites.rapport, 1)
            ? std::numeric_limits<std::int64_t>::max()
            : tailleArchive * limites.rapport + limites.marge;
    if (amplifiee < resultat.octets) {
        resultat.octets = amplifiee;
        resultat.raison = Plafond::Raison::Amplification;
    }
    if (espaceLibre >= 0 && espaceLibre < resultat.octets) {
        resultat.octets = espaceLibre;
        resultat.raison = Plafond::Raison::EspaceLibre;
    }
    return resultat;
}

void Volume::verifier(std::int64_t taille) const
{
    // Subtracting keeps a huge size from overflowing a sum. Reaching the bound exactly passes:
    // with 100 allowed and 60 done, 40 fits and 41 is refused.
    if (taille <= m_plafond.octets - m_total)
        return;
    switch (m_plafond.raison) {
    case Plafond::Raison::Limite:
        throw Refus(Echec::ArchiveTropVolumineuse,
                    "Une fois décompressée, elle dépasserait " + enFrancais(m_plafond.octets) + " octets.");
    case Plafond::Raison::Amplification:
        throw Refus(Echec::ArchiveTropVolumineuse,
                    "Une fois décompressée, elle ferait plus de " + std::to_string(m_plafond.rapport) +
                        " fois sa taille de " + enFrancais(m_plafond.tailleArchive) +
                        " octets, ce qu'aucun menu ne fait : c'est une bombe de décompression.");
    case Plafond::Raison::EspaceLibre:
        break;
    }
    throw Refus(Echec::ArchiveTropVolumineuse, "Une fois décompressée, elle dépasserait les " +
                                                   enFrancais(m_plafond.octets) +
                                                   " octets libres du dossier de travail.");
}
