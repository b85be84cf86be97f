#include "SuppressionDansDossier.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Folders held open on the way down; deeper, an ancestor is closed and found again through ".." on the
// way up, recognised by its device and inode, so that a deep tree costs no more descriptors than this.
constexpr size_t DossiersOuvertsMax = 32;

struct Niveau
{
    std::string nom;     // in its parent
    DIR *flux = nullptr; // null while closed
    dev_t peripherique = 0;
    ino_t inode = 0;
    bool retire = false; // something was removed since the stream started
};

DIR *ouvrir(int parent, const char *nom, Niveau &niveau)
{
    const int fd = ::openat(parent, nom, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat etat = {};
    if (::fstat(fd, &etat) != 0 ||
        (niveau.inode != 0 && (etat.st_dev != niveau.peripherique || etat.st_ino != niveau.inode))) {
        ::close(fd);
        return nullptr;
    }
    niveau.peripherique = etat.st_dev;
    niveau.inode = etat.st_ino;
    DIR *flux = ::fdopendir(fd);
    if (!flux)
        ::close(fd);
    return flux;
}

void fermer(Niveau &niveau)
{
    if (niveau.flux)
        ::closedir(niveau.flux);
    niveau.flux = nullptr;
}

class Demolition
{
public:
    explicit Demolition(int parent) : m_parent(parent) {}
    ~Demolition()
    {
        for (Niveau &niveau : m_pile)
            fermer(niveau);
    }
    Demolition(const Demolition &) = delete;
    Demolition &operator=(const Demolition &) = delete;

    bool demolir(const char *nom)
    {
        if (!entrer(m_parent, nom))
            return false;
        while (!m_pile.empty())
            avancer();
        return m_complete;
    }

private:
    int fdDe(const Niveau &niveau) const { return ::dirfd(niveau.flux); }

    bool entrer(int parent, const char *nom)
    {
        Niveau niveau{nom};
        niveau.flux = ouvrir(parent, nom, niveau);
        if (!niveau.flux)
            return false;
        m_pile.push_back(std::move(niveau));
        if (m_pile.size() - m_premierOuvert > DossiersOuvertsMax)
            fermer(m_pile[m_premierOuvert++]);
        return true;
    }

    // One step: the next name of the deepest folder removed, or entered when it is a folder, or that folder
    // left and removed once it has no more names.
    void avancer()
    {
        Niveau &ici = m_pile.back();
        errno = 0;
        if (const dirent *entree = ::readdir(ici.flux)) {
            const char *nom = entree->d_name;
            if (std::strcmp(nom, ".") == 0 || std::strcmp(nom, "..") == 0)
                return;
            if (::unlinkat(fdDe(ici), nom, 0) == 0) {
                ici.retire = true;
                return;
            }
            // Linux says EISDIR for a folder, POSIX EPERM.
            if ((errno != EISDIR && errno != EPERM) || !entrer(fdDe(ici), nom))
                m_complete = false;
            return;
        }
        if (errno != 0)
            m_complete = false;
        // A stream need not show names added or removed while it runs: read again until a pass removes
        // nothing.
        if (errno == 0 && ici.retire) {
            ici.retire = false;
            ::rewinddir(ici.flux);
            return;
        }
        sortir();
    }

    void sortir()
    {
        const size_t profondeur = m_pile.size() - 1;
        int parent = m_parent;
        if (profondeur > 0) {
            Niveau &dessus = m_pile[profondeur - 1];
            if (!dessus.flux) {
                dessus.flux = ouvrir(fdDe(m_pile.back()), "..", dessus);
                m_premierOuvert = profondeur - 1;
            }
            if (!dessus.flux) {
                // The tree was moved under the walk: stop rather than remove anything elsewhere.
                m_complete = false;
                for (Niveau &niveau : m_pile)
                    fermer(niveau);
                m_pile.clear();
                return;
            }
            parent = fdDe(dessus);
        }
        const std::string nom = m_pile.back().nom;
        fermer(m_pile.back());
        m_pile.pop_back();
        if (::unlinkat(parent, nom.c_str(), AT_REMOVEDIR) != 0)
            m_complete = false;
        else if (!m_pile.empty())
            m_pile.back().retire = true;
    }

    int m_parent;
    std::vector<Niveau> m_pile;
    size_t m_premierOuvert = 0;
    bool m_complete = true;
};

} // namespace

bool supprimerArbre(int parent, const char *nom)
{
    if (::unlinkat(parent, nom, 0) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    return Demolition(parent).demolir(nom);
}

bool viderDossier(int dossier, const char *garder)
{
    // Read with getdents64 on the descriptor itself: a directory stream would take a second one.
    alignas(dirent64) char tampon[8192];
    for (;;) {
        if (::lseek(dossier, 0, SEEK_SET) != 0)
            return false;
        bool complet = true;
        bool retire = false;
        ssize_t lus;
        while ((lus = ::getdents64(dossier, tampon, sizeof tampon)) > 0)
            for (ssize_t position = 0; position < lus;) {
                const auto *entree = reinterpret_cast<const dirent64 *>(tampon + position);
                position += entree->d_reclen;
                const char *nom = entree->d_name;
                if (std::strcmp(nom, ".") == 0 || std::strcmp(nom, "..") == 0 ||
                    (garder && std::strcmp(nom, garder) == 0))
                    continue;
                if (supprimerArbre(dossier, nom))
                    retire = true;
                else
                    complet = false;
            }
        if (lus < 0)
            return false;
        // Names removed while the folder is read need not all be shown: read again until a pass removes
        // nothing.
        if (!retire)
            return complet;
    }
}
