// ecrire-fichiers [--durable] DOSSIER TAILLE...: writes one file per size into DOSSIER, as fast as one
// process can, so that the benchmark's floor counts the output bytes and files without any conversion
// work. --durable then makes them durable as cheaply as this machine allows: every write-back started,
// the waits side by side, then the folder.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool rendreDurables(const std::vector<int> &fichiers, const char *dossier)
{
    for (const int fd : fichiers)
        if (::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) != 0)
            return false;
    std::atomic<size_t> suivant = 0;
    std::atomic<bool> echec = false;
    const auto attendre = [&] {
        for (size_t i = suivant++; i < fichiers.size(); i = suivant++)
            if (::fdatasync(fichiers[i]) != 0)
                echec = true;
    };
    std::vector<std::thread> fils;
    for (int n = 0; n < 32; ++n)
        fils.emplace_back(attendre);
    for (std::thread &fil : fils)
        fil.join();
    const int fd = ::open(dossier, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return !echec && fd >= 0 && ::fsync(fd) == 0 && ::close(fd) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool durable = argc > 1 && std::strcmp(argv[1], "--durable") == 0;
    const int premier = durable ? 2 : 1;
    if (argc <= premier) {
        std::fprintf(stderr, "usage : ecrire-fichiers [--durable] DOSSIER TAILLE...\n");
        return 2;
    }
    const char *dossier = argv[premier];
    std::vector<char> octets;
    std::vector<int> ouverts;
    for (int i = premier + 1; i < argc; ++i) {
        const size_t taille = std::strtoull(argv[i], nullptr, 10);
        if (octets.size() < taille)
            octets.resize(taille, '\x5A');
        const std::string chemin = std::string(dossier) + "/f" + std::to_string(i - premier);
        const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, octets.data(), taille) != static_cast<ssize_t>(taille)) {
            std::perror(chemin.c_str());
            return 1;
        }
        if (durable)
            ouverts.push_back(fd);
        else if (::close(fd) != 0) {
            std::perror(chemin.c_str());
            return 1;
        }
    }
    if (durable && !rendreDurables(ouverts, dossier)) {
        std::perror(dossier);
        return 1;
    }
    return 0;
}
