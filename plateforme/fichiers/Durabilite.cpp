#include "Durabilite.h"

#include "taches/Repartition.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

int synchroniser(const QByteArray &chemin, bool dossier, bool attendre)
{
    const int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC | (dossier ? O_DIRECTORY : 0));
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    const int resultat = !attendre ? ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE)
                         : dossier ? ::fsync(fd)
                                   : ::fdatasync(fd);
    const int cause = errno;
    ::close(fd);
    return resultat != 0 ? cause : 0;
}

// Enough waits at once for the block layer to merge their cache flushes; more made no flush faster on a
// disk and cost more threads on a loaded machine (bench/vidange.cpp).
constexpr unsigned AttentesSimultanees = 8;

} // namespace

std::vector<int> demarrerEcritures(const std::vector<QByteArray> &fichiers)
{
    std::vector<int> echecs;
    echecs.reserve(fichiers.size());
    for (const QByteArray &fichier : fichiers)
        echecs.push_back(synchroniser(fichier, false, false));
    return echecs;
}

std::vector<int> attendreDurables(const std::vector<QByteArray> &chemins, bool dossiers)
{
    std::vector<int> echecs(chemins.size());
    repartir(chemins.size(), AttentesSimultanees,
             [&](size_t i) { echecs[i] = synchroniser(chemins[i], dossiers, true); });
    return echecs;
}
