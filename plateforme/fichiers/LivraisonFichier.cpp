// Livraison::Fichier: one file written in place by other code, at any offset.

#include "FichierTemporaire.h"
#include "Livraison.h"

#include <cerrno>

#include <sys/uio.h>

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

void Livraison::Fichier::ecrireA(qint64 position, const char *octets, qint64 taille)
{
    m_fichier->ecrireA(position, octets, taille);
}

void Livraison::Fichier::ecrireA(qint64 position, const iovec *morceaux, int nombre)
{
    std::vector<iovec> reste;
    while (nombre > 0) {
        const ssize_t ecrits = ::pwritev(m_fichier->fd(), morceaux, nombre, off_t(position));
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits <= 0)
            m_fichier->echec(ecrits < 0 ? errno : EIO);
        position += ecrits;
        // A short write: what is left of the pieces, from a copy, since the caller's are const.
        size_t fait = size_t(ecrits);
        while (nombre > 0 && fait >= morceaux->iov_len) {
            fait -= morceaux->iov_len;
            ++morceaux;
            --nombre;
        }
        if (nombre > 0 && fait > 0) {
            std::vector<iovec> suite(morceaux, morceaux + nombre);
            suite.front().iov_base = static_cast<char *>(suite.front().iov_base) + fait;
            suite.front().iov_len -= fait;
            reste = std::move(suite);
            morceaux = reste.data();
        }
    }
}

void Livraison::Fichier::terminer()
{
    const std::unique_ptr<FichierTemporaire> fichier = std::move(m_fichier);
    // Its record alone changes, and nothing reads it before the writing threads are done: no lock, so that
    // the write-back started here does not hold up the threads finishing other files.
    remettre(*m_entree, *fichier);
}
