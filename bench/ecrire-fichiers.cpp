// ecrire-fichiers DOSSIER TAILLE...: writes one file per size into DOSSIER, as fast as one process can,
// so that the benchmark's floor counts the output bytes and files without any conversion work.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage : ecrire-fichiers DOSSIER TAILLE...\n");
        return 2;
    }
    std::vector<char> octets;
    for (int i = 2; i < argc; ++i) {
        const size_t taille = std::strtoull(argv[i], nullptr, 10);
        if (octets.size() < taille)
            octets.resize(taille, '\x5A');
        const std::string chemin = std::string(argv[1]) + "/f" + std::to_string(i - 1);
        const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, octets.data(), taille) != static_cast<ssize_t>(taille) ||
            ::close(fd) != 0) {
            std::perror(chemin.c_str());
            return 1;
        }
    }
    return 0;
}
