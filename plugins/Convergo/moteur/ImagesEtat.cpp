#include "ImagesEtat.h"

#include "DecodeurJpeg.h"

QSize ImagesEtat::taille(const QString &chemin)
{
    auto trouvee = m_tailles.find(chemin);
    if (trouvee == m_tailles.end())
        trouvee = m_tailles.emplace(chemin, DecodeurJpeg(chemin).taille()).first;
    return trouvee->second;
}
