// Livraison::Fichier: one file written in place by other code, at any offset.

#include "FichierTemporaire.h"
#include "Livraison.h"

Livraison::Fichier::Fichier(Entree &entree, std::unique_ptr<FichierTemporaire> fichier)
    : m_entree(&entree), m_fichier(std::move(fichier))
{
}

Livraison::Fichier::Fichier(Fichier &&autre) noexcept
    : m_entree(autre.m_entree), m_fichier(std::move(autre.m_fichier))
{
}

// Dropped unfinished, the file goes with its temporary object; its record stays, marked so.
Livraison::Fichier::~Fichier()
{
    if (!m_fichier)
        return;
    m_entree->abandonne = true;
}

int Livraison::Fichier::fd() const
{
    return m_fichier->fd();
}

void Livraison::Fichier::terminer()
{
    const std::unique_ptr<FichierTemporaire> fichier = std::move(m_fichier);
    // Its record alone changes, and nothing reads it before the writing threads are done: no lock, so that
    // the write-back started here does not hold up the threads finishing other files.
    remettre(*m_entree, *fichier);
}
