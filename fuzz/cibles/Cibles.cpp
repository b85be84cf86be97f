#include "Cibles.h"

#include <QString>

#include <array>

namespace {

// The names are the folders of the seeds and of the regression corpus.
constexpr std::array<Cible, 6> Toutes{{{"btnini", lectureBtnIni},
                                       {"nombres", nombre16},
                                       {"desarchiveur", desarchivage},
                                       {"decoupe", decoupe},
                                       {"decodage", decodage},
                                       {"conversion", conversionArchive}}};

} // namespace

std::span<const Cible> cibles()
{
    return Toutes;
}

const Cible *trouverCible(const QString &nom)
{
    for (const Cible &cible : Toutes)
        if (nom == QLatin1String(cible.nom))
            return &cible;
    return nullptr;
}
