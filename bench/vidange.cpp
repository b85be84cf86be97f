// vidange [--tours N] [--fichiers N] [--taille OCTETS] DOSSIER: compares ways of making a run's files
// durable. Each round writes the files of a 101-button menu (303 files of about 70 KB) into a fresh folder
// under DOSSIER, then times only their flush (data, then the folder) by each way in turn, the order
// rotating from round to round. A way's setup (threads, ring) is inside its time, as in one run of
// qmb2kel. Prints the median and the spread of each way, and the load average before and after.
//
//   c++ -O2 -std=c++20 -pthread -o vidange bench/vidange.cpp -luring

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <liburing.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Chemins = std::vector<std::string>;

// Relies on errno, so it must be called straight after the failing call. It ends the process at
// once, which leaves the current round's folder on disk.
void echouer(const std::string &quoi)
{
    std::perror(quoi.c_str());
    std::exit(1);
}

// Starts the write-back of each file without waiting for it: offset 0 with length 0 means up to
// the end of the file. This alone makes nothing durable, so an fdatasync on the same files has to
// follow.
void sansAttente(const Chemins &fichiers)
{
    for (const std::string &chemin : fichiers) {
        const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) != 0)
            echouer(chemin);
        ::close(fd);
    }
}

// A fresh descriptor is enough, because the dirty pages belong to the file and not to the
// descriptor that wrote them.
void attendre(const std::string &chemin)
{
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fdatasync(fd) != 0)
        echouer(chemin);
    ::close(fd);
}

// Threads made for this flush only, as many as there are waits up to 32.
void filsNeufs(const Chemins &fichiers)
{
    // With every write-back already under way, each thread below mostly waits for its file instead
    // of starting the work for it.
    sansAttente(fichiers);
    std::atomic<size_t> suivant = 0;
    const auto travailler = [&] {
        // The atomic increment hands each index to one thread only. Every thread stops at its
        // first index past the end, so an empty list ends at once.
        for (size_t i = suivant++; i < fichiers.size(); i = suivant++)
            attendre(fichiers[i]);
    };
    std::vector<std::thread> fils;
    // Counts from 1 because the calling thread works too: 303 files give 31 new threads plus the
    // caller, and a single file gives none.
    for (size_t n = 1; n < std::min<size_t>(32, fichiers.size()); ++n)
        fils.emplace_back(travailler);
    travailler();
    for (std::thread &fil : fils)
        fil.join();
}

// A few threads kept waiting for work, as a pool reused by the whole process would be.
class Reserve
{
public:
    explicit Reserve(unsigned taille)
    {
        // The threads start in the body, once the mutex, the condition variable and m_fin, all
        // declared after m_fils, are constructed; servir uses them immediately.
        for (unsigned n = 0; n < taille; ++n)
            m_fils.emplace_back([this] { servir(); });
    }
    ~Reserve()
    {
        {
            // The flag changes under the mutex, so a worker cannot test it, miss the notification
            // and then sleep forever.
            std::lock_guard verrou(m_mutex);
            m_fin = true;
        }
        m_cv.notify_all();
        for (std::thread &fil : m_fils)
            fil.join();
    }
    // Runs travail(i) for each i below n on the workers and on the calling thread, and returns
    // once every queued task has ended. The tasks refer to this call's local variables, so it must
    // not return sooner.
    void repartir(size_t n, const std::function<void(size_t)> &travail)
    {
        std::atomic<size_t> suivant = 0;
        // Counts queued tasks, not items or threads: a quick worker may take two tasks, the second
        // finding no index left and only counting itself down.
        std::atomic<unsigned> restants = static_cast<unsigned>(m_fils.size());
        std::mutex fin;
        std::condition_variable finie;
        const auto part = [&] {
            for (size_t i = suivant++; i < n; i = suivant++)
                travail(i);
        };
        {
            std::lock_guard verrou(m_mutex);
            for (size_t k = 0; k < m_fils.size(); ++k)
                m_file.push_back([&] {
                    part();
                    // Held through the decrement and the notification. The caller tests restants
                    // under the same lock, so it can neither miss the wake-up nor return and
                    // destroy finie while it is being notified.
                    std::lock_guard v(fin);
                    if (--restants == 0)
                        finie.notify_one();
                });
        }
        m_cv.notify_all();
        part();
        std::unique_lock verrou(fin);
        finie.wait(verrou, [&] { return restants == 0; });
    }

private:
    void servir()
    {
        for (;;) {
            std::unique_lock verrou(m_mutex);
            m_cv.wait(verrou, [&] { return m_fin || !m_file.empty(); });
            // Waking with an empty queue can only mean m_fin is set, so tasks still queued at
            // destruction run before the workers leave.
            if (m_file.empty())
                return;
            std::function<void()> tache = std::move(m_file.front());
            m_file.pop_front();
            // Released before the task runs; otherwise the workers would take turns instead of
            // working side by side.
            verrou.unlock();
            tache();
        }
    }
    std::vector<std::thread> m_fils;
    std::deque<std::function<void()>> m_file;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_fin = false;
};

void reserve(const Chemins &fichiers, unsigned taille)
{
    // The caller is the last member of the pool: a size of 4 makes 3 threads. The size must be at
    // least 1, since the subtraction is unsigned.
    Reserve reserve(taille - 1);
    sansAttente(fichiers);
    reserve.repartir(fichiers.size(), [&](size_t i) { attendre(fichiers[i]); });
}

// One ring: every write-back started, then every wait, in one submission, one pass of the kernel's own
// workers.
void anneau(const Chemins &fichiers, bool demarrerAvant)
{
    if (demarrerAvant)
        sansAttente(fichiers);
    std::vector<int> fds;
    for (const std::string &chemin : fichiers) {
        fds.push_back(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC));
        if (fds.back() < 0)
            echouer(chemin);
    }
    // One wait per file, plus one write-back per file when the ring starts them too: 303 files
    // make 606 operations, or 303 with demarrerAvant. The ring is sized from this, so every
    // operation finds a free entry before the single submission.
    const unsigned operations = static_cast<unsigned>(fds.size() * (demarrerAvant ? 1 : 2));
    io_uring ring;
    // A ring of zero entries is refused, hence the minimum of 1 for an empty list. liburing
    // returns the negated error instead of setting errno, which echouer needs.
    if (const int e = io_uring_queue_init(std::max(operations, 1u), &ring, 0); e < 0) {
        errno = -e;
        echouer("io_uring_queue_init");
    }
    if (!demarrerAvant)
        for (const int fd : fds)
            io_uring_prep_sync_file_range(io_uring_get_sqe(&ring), fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    // Nothing links these to the write-backs queued above, so the kernel may run them in any
    // order. The result holds either way, as a data sync also writes whatever is still dirty.
    for (const int fd : fds)
        io_uring_prep_fsync(io_uring_get_sqe(&ring), fd, IORING_FSYNC_DATASYNC);
    if (io_uring_submit_and_wait(&ring, operations) < 0)
        echouer("io_uring_submit_and_wait");
    // A successful submission says nothing of each operation's outcome: that is in the res of its
    // own completion, so all of them are read.
    for (unsigned vus = 0; vus < operations; ++vus) {
        io_uring_cqe *cqe;
        if (io_uring_wait_cqe(&ring, &cqe) < 0 || cqe->res < 0) {
            errno = cqe ? -cqe->res : EIO;
            echouer("io_uring");
        }
        // Gives the slot back to the ring; cqe must not be read after this.
        io_uring_cqe_seen(&ring, cqe);
    }
    io_uring_queue_exit(&ring);
    for (const int fd : fds)
        ::close(fd);
}

// One way of flushing, with one duration per round in ms; vider must return only when the data of
// all the files is durable.
struct Voie
{
    const char *nom;
    std::function<void(const Chemins &)> vider;
    std::vector<double> ms;
};

double maintenant()
{
    // A steady clock cannot jump when the system time is set; only the difference between two
    // readings has a meaning.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string charge()
{
    char texte[64] = {};
    if (FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(texte, sizeof texte, f))
            texte[0] = 0;
        std::fclose(f);
    }
    // Cuts at the newline, or at the end when there is none; an unreadable file thus gives an
    // empty string.
    texte[std::strcspn(texte, "\n")] = 0;
    return texte;
}

} // namespace

int main(int argc, char *argv[])
{
    int tours = 15;
    size_t nombre = 303;
    size_t taille = 70 * 1024;
    int a = 1;
    // Options go in pairs, name then value, and the loop stops while one argument is left, which
    // must be DOSSIER.
    for (; a + 1 < argc && std::strncmp(argv[a], "--", 2) == 0; a += 2) {
        if (!std::strcmp(argv[a], "--tours"))
            tours = std::atoi(argv[a + 1]);
        else if (!std::strcmp(argv[a], "--fichiers"))
            nombre = std::strtoull(argv[a + 1], nullptr, 10);
        else if (!std::strcmp(argv[a], "--taille"))
            taille = std::strtoull(argv[a + 1], nullptr, 10);
    }
    if (a + 1 != argc) {
        std::fprintf(stderr, "usage : vidange [--tours N] [--fichiers N] [--taille OCTETS] DOSSIER\n");
        return 2;
    }
    const std::string racine = argv[a];
    std::vector<Voie> voies = {
        {"32 fils neufs (avant)", filsNeufs, {}},
        {"réserve de 4 fils", [](const Chemins &f) { reserve(f, 4); }, {}},
        {"réserve de 8 fils", [](const Chemins &f) { reserve(f, 8); }, {}},
        {"réserve de 16 fils", [](const Chemins &f) { reserve(f, 16); }, {}},
        {"io_uring, démarrage et attente", [](const Chemins &f) { anneau(f, false); }, {}},
        {"sync_file_range puis io_uring", [](const Chemins &f) { anneau(f, true); }, {}},
    };
    const std::vector<char> octets(taille, '\x5A');
    const std::string chargeAvant = charge();
    for (int t = 0; t < tours; ++t) {
        for (size_t k = 0; k < voies.size(); ++k) {
            // Round 0 starts with the first way, round 1 with the second, and so on modulo 6, so
            // that no way always runs first or after the same load.
            Voie &voie = voies[(k + static_cast<size_t>(t)) % voies.size()];
            const std::string dossier = racine + "/tour" + std::to_string(t) + "-" + std::to_string(k);
            // An existing folder is an error, which keeps each measure on newly created files.
            if (::mkdir(dossier.c_str(), 0755) != 0)
                echouer(dossier);
            Chemins fichiers;
            for (size_t i = 0; i < nombre; ++i) {
                fichiers.push_back(dossier + "/Bouton" + std::to_string(i) + ".bmp");
                const int fd =
                    ::open(fichiers.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (fd < 0 || ::write(fd, octets.data(), taille) != static_cast<ssize_t>(taille))
                    echouer(fichiers.back());
                ::close(fd);
            }
            // The files are written and closed but not synced, so their flush falls inside the
            // measured time and their writing outside it.
            const double debut = maintenant();
            voie.vider(fichiers);
            // Syncing a file does not guarantee that its name is on disk; that takes an fsync of
            // the folder holding it.
            const int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0 || ::fsync(fd) != 0)
                echouer(dossier);
            ::close(fd);
            voie.ms.push_back(maintenant() - debut);
            for (const std::string &chemin : fichiers)
                ::unlink(chemin.c_str());
            ::rmdir(dossier.c_str());
        }
    }
    std::printf("%zu fichiers de %zu octets, %d tours ; charge avant : %s ; après : %s\n", nombre, taille,
                tours, chargeAvant.c_str(), charge().c_str());
    std::printf(
        "| Voie | Médiane (ms) | Premier quartile (ms) | Troisième quartile (ms) |\n|---|---|---|---|\n");
    for (Voie &voie : voies) {
        std::sort(voie.ms.begin(), voie.ms.end());
        // Takes a sample as it is, rounding the rank down: with 15 rounds, 0.5 gives index 7, 0.25
        // index 3 (from 3.5) and 0.75 index 10 (from 10.5).
        const auto quantile = [&](double q) {
            return voie.ms[static_cast<size_t>(q * (voie.ms.size() - 1))];
        };
        std::printf("| %s | %.1f | %.1f | %.1f |\n", voie.nom, quantile(0.5), quantile(0.25), quantile(0.75));
    }
    return 0;
}
