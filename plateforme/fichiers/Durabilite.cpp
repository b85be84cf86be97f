#include "Durabilite.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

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

constexpr unsigned AttentesSimultanees = 32;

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
    std::atomic<size_t> suivant = 0;
    const auto attendre = [&] {
        for (size_t i = suivant++; i < chemins.size(); i = suivant++)
            echecs[i] = synchroniser(chemins[i], dossiers, true);
    };
    std::vector<std::thread> fils;
    try {
        for (unsigned n = 1; n < std::min<size_t>(AttentesSimultanees, chemins.size()); ++n)
            fils.emplace_back(attendre);
    } catch (const std::system_error &) {
        // Fewer threads only make it slower.
    }
    attendre();
    for (std::thread &fil : fils)
        fil.join();
    return echecs;
}
