// Livraison: the files complete halfway through a run delivered alone are waited for on a thread of their
// own while the rest is written.

#include "Durabilite.h"
#include "FichierTemporaire.h"
#include "Livraison.h"

#include <cerrno>
#include <system_error>

void Livraison::avancerDurabilite()
{
    if (m_attente != Attente::Avancee || m_avance)
        return;
    Avance &avance = m_avance.emplace();
    std::vector<ADurcir> fichiers;
    const std::lock_guard garde(m_verrou);
    for (Entree &entree : m_entrees)
        if (entree.complet && !entree.abandonne) {
            avance.entrees.push_back(&entree);
            fichiers.push_back({entree.fd, entree.temporaire});
        }
    try {
        avance.fil = std::thread([&avance, fichiers = std::move(fichiers)] {
            try {
                avance.pannes = attendreDurables(fichiers, false);
            } catch (...) {
                avance.pannes.assign(fichiers.size(), ENOMEM);
            }
        });
    } catch (const std::system_error &) {
        // Without a thread of its own, the delivery waits for them all, as it would have.
        m_avance.reset();
    }
}

// The files waited for ahead are not waited for again, failed or not: a second wait could report success
// for data the first found lost. The first of them that failed, if any.
std::optional<Erreur> Livraison::rejoindreAvance()
{
    if (!m_avance)
        return std::nullopt;
    m_avance->fil.join();
    std::optional<Erreur> echec;
    for (size_t k = 0; k < m_avance->entrees.size(); ++k) {
        Entree &entree = *m_avance->entrees[k];
        entree.durable = true;
        if (m_avance->pannes[k] && !echec)
            echec = erreurEcriture(m_avance->pannes[k], entree.cible, entree.ou());
    }
    m_avance.reset();
    return echec;
}
