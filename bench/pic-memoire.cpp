// pic-memoire COMMANDE...: runs the command and prints on its last line of error output three peaks of
// resident memory, in KiB: its whole process tree, each process's resident memory summed; the same tree,
// each page of memory counted once; then its largest process alone (what /usr/bin/time reports).
// qmb2kel and its unpacking helper are resident at the same time, which the last undercounts; both map
// the same shared libraries, whose pages the sum counts twice. Pages are told apart by their physical
// frame (/proc/PID/pagemap), which the kernel shows to root only: otherwise the second figure is -1.
// The tree is sampled every 200 µs; a peak shorter than that is seen only through the largest process's
// own peak, reported for the tree when it is higher.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long residentKo(pid_t pid, long kioParPage)
{
    const std::string chemin = "/proc/" + std::to_string(pid) + "/statm";
    FILE *f = std::fopen(chemin.c_str(), "r");
    if (!f)
        return 0;
    long taille = 0, resident = 0;
    const bool lu = std::fscanf(f, "%ld %ld", &taille, &resident) == 2;
    std::fclose(f);
    return lu ? resident * kioParPage : 0;
}

pid_t parent(pid_t pid)
{
    const std::string chemin = "/proc/" + std::to_string(pid) + "/stat";
    FILE *f = std::fopen(chemin.c_str(), "r");
    if (!f)
        return 0;
    char ligne[1024];
    const size_t lus = std::fread(ligne, 1, sizeof ligne - 1, f);
    std::fclose(f);
    ligne[lus] = '\0';
    // After the name, which may hold spaces and parentheses: " S PPID".
    const char *fin = std::strrchr(ligne, ')');
    char etat = 0;
    int ppid = 0;
    return fin && std::sscanf(fin + 1, " %c %d", &etat, &ppid) == 2 ? pid_t(ppid) : 0;
}

// The physical frames of the pages `pid` has resident, added to `cadres`; false when the kernel hides them.
bool ajouterCadres(pid_t pid, std::unordered_set<uint64_t> &cadres)
{
    const std::string dossier = "/proc/" + std::to_string(pid);
    FILE *zones = std::fopen((dossier + "/maps").c_str(), "r");
    if (!zones)
        return true;
    const int carte = ::open((dossier + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
    const long page = ::sysconf(_SC_PAGESIZE);
    bool visibles = true;
    std::vector<uint64_t> entrees;
    char ligne[4096];
    while (carte >= 0 && std::fgets(ligne, sizeof ligne, zones)) {
        unsigned long debut = 0, fin = 0;
        if (std::sscanf(ligne, "%lx-%lx", &debut, &fin) != 2 || debut >= 0xffffffffff600000UL)
            continue;
        entrees.resize((fin - debut) / size_t(page));
        const ssize_t lus = ::pread(carte, entrees.data(), entrees.size() * sizeof(uint64_t),
                                    off_t(debut / size_t(page) * sizeof(uint64_t)));
        for (ssize_t i = 0; i < lus / ssize_t(sizeof(uint64_t)); ++i) {
            const uint64_t entree = entrees[size_t(i)];
            if (!(entree >> 63))
                continue;
            const uint64_t cadre = entree & ((uint64_t(1) << 55) - 1);
            visibles = visibles && cadre != 0;
            cadres.insert(cadre);
        }
    }
    if (carte >= 0)
        ::close(carte);
    std::fclose(zones);
    return visibles;
}

struct Echantillon
{
    long sommeKo = 0;
    long pagesUniquesKo = 0; // -1 when the frames are hidden
};

// The tree under `racine`: processes started after it have larger numbers, until the numbers wrap.
Echantillon arbre(pid_t racine, long kioParPage)
{
    std::map<pid_t, pid_t> parents;
    if (DIR *proc = ::opendir("/proc")) {
        while (const dirent *entree = ::readdir(proc)) {
            if (!std::isdigit(static_cast<unsigned char>(entree->d_name[0])))
                continue;
            const pid_t pid = pid_t(std::atol(entree->d_name));
            if (pid > racine)
                parents[pid] = parent(pid);
        }
        ::closedir(proc);
    }
    std::set<pid_t> membres{racine};
    for (const auto &[pid, ppid] : parents)
        if (membres.count(ppid))
            membres.insert(pid);
    Echantillon echantillon;
    std::unordered_set<uint64_t> cadres;
    bool visibles = true;
    for (const pid_t pid : membres) {
        echantillon.sommeKo += residentKo(pid, kioParPage);
        visibles = ajouterCadres(pid, cadres) && visibles;
    }
    echantillon.pagesUniquesKo = visibles ? long(cadres.size()) * kioParPage : -1;
    return echantillon;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage : pic-memoire COMMANDE...\n");
        return 2;
    }
    const pid_t enfant = ::fork();
    if (enfant < 0)
        return 2;
    if (enfant == 0) {
        ::execvp(argv[1], argv + 1);
        ::_exit(127);
    }
    const long kioParPage = ::sysconf(_SC_PAGESIZE) / 1024;
    long pic = 0, picUnique = 0;
    int etat = 0;
    for (;;) {
        if (::waitpid(enfant, &etat, WNOHANG) == enfant)
            break;
        const Echantillon echantillon = arbre(enfant, kioParPage);
        pic = std::max(pic, echantillon.sommeKo);
        picUnique = echantillon.pagesUniquesKo < 0 || picUnique < 0
                        ? -1
                        : std::max(picUnique, echantillon.pagesUniquesKo);
        const timespec pause{0, 200 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const long seul = usage.ru_maxrss;
    std::fprintf(stderr, "%ld %ld %ld\n", std::max(pic, seul), picUnique < 0 ? -1 : std::max(picUnique, seul),
                 seul);
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : 1;
}
