// pic-memoire COMMANDE...: runs the command and prints on its last line of error output two peaks of
// resident memory, in KiB: its whole process tree together, then its largest process alone (what
// /usr/bin/time reports). qmb2kel and its unpacking helper are resident at the same time, which the second
// undercounts. The tree is sampled every 200 µs; a peak shorter than that is seen only through the largest
// process's own peak, reported for the tree when it is higher.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>

#include <dirent.h>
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

// The tree under `racine`: processes started after it have larger numbers, until the numbers wrap.
long arbreKo(pid_t racine, long kioParPage)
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
    std::set<pid_t> arbre{racine};
    long total = residentKo(racine, kioParPage);
    for (const auto &[pid, ppid] : parents)
        if (arbre.count(ppid)) {
            arbre.insert(pid);
            total += residentKo(pid, kioParPage);
        }
    return total;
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
    long pic = 0;
    int etat = 0;
    for (;;) {
        if (::waitpid(enfant, &etat, WNOHANG) == enfant)
            break;
        pic = std::max(pic, arbreKo(enfant, kioParPage));
        const timespec pause{0, 200 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    std::fprintf(stderr, "%ld %ld\n", std::max(pic, long(usage.ru_maxrss)), long(usage.ru_maxrss));
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : 1;
}
