#include "Volume.h"

#include "Refus.h"

#include <string>

namespace {

// As French writes numbers: groups of three digits apart by a narrow no-break space.
std::string enFrancais(std::int64_t nombre)
{
    const std::string chiffres = std::to_string(nombre < 0 ? -nombre : nombre);
    std::string texte = nombre < 0 ? "-" : "";
    for (size_t i = 0; i < chiffres.size(); ++i) {
        if (i > 0 && (chiffres.size() - i) % 3 == 0)
            texte += "\u202F";
        texte += chiffres[i];
    }
    return texte;
}

} // namespace

void Volume::verifier(std::int64_t taille) const
{
    if (taille > m_plafond - m_total)
        throw Refus(Echec::ArchiveTropVolumineuse,
                    "Une fois décompressée, elle dépasserait " + enFrancais(m_plafond) + " octets.");
}
