#include "Durabilite.h"

#include "taches/Repartition.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

int synchroniser(const ADurcir &element, bool dossier)
{
    int fd = element.fd;
    if (fd < 0) {
        fd = ::open(element.chemin.constData(), O_RDONLY | O_CLOEXEC | (dossier ? O_DIRECTORY : 0));
        if (fd < 0)
            return errno == ENOENT ? 0 : errno;
    }
    const int resultat = dossier ? ::fsync(fd) : ::fdatasync(fd);
    const int cause = errno;
    if (fd != element.fd)
        ::close(fd);
    return resultat != 0 ? cause : 0;
}

// Enough waits at once for the block layer to merge their cache flushes; more made no flush faster on a
// disk and cost more threads on a loaded machine (bench/vidange.cpp).
constexpr unsigned AttentesSimultanees = 8;

} // namespace

void demarrerEcriture(int fd)
{
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

std::vector<int> attendreDurables(const std::vector<ADurcir> &elements, bool dossiers)
{
    std::vector<int> echecs(elements.size());
    repartir(elements.size(), AttentesSimultanees,
             [&](size_t i) { echecs[i] = synchroniser(elements[i], dossiers); });
    return echecs;
}
