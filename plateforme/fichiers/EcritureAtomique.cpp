#include "EcritureAtomique.h"

#include "erreurs/Erreur.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

Erreur erreurDe(int cause, const QString &chemin)
{
    const QFileInfo info(chemin);
    if (!QFileInfo(info.path()).isDir())
        return Erreur(Echec::CheminIntrouvable, info.path());
    if (cause == ENOSPC || cause == EDQUOT || cause == EFBIG)
        return Erreur(Echec::DisquePlein, chemin);
    if (cause == EACCES || cause == EPERM || cause == EROFS || !QFileInfo(info.path()).isWritable())
        return Erreur(Echec::PermissionRefusee, chemin);
    return Erreur(Echec::ErreurEntreeSortie,
                  QStringLiteral("%1 : %2").arg(chemin, QString::fromLocal8Bit(std::strerror(cause))));
}

[[noreturn]] void echouer(int cause, const QString &chemin)
{
    throw erreurDe(cause, chemin);
}

// The start of the target's name, cut at a character: the temporary name stays short, so that any name the
// file system takes as a target is also taken for the temporary file, and still tells whose it is.
QByteArray debutDuNom(const QByteArray &cible)
{
    constexpr qsizetype Garde = 16;
    const qsizetype dossier = cible.lastIndexOf('/') + 1;
    qsizetype fin = std::min(cible.size(), dossier + Garde);
    // Never inside a UTF-8 sequence.
    while (fin < cible.size() && fin > dossier && (uchar(cible.at(fin)) & 0xC0) == 0x80)
        --fin;
    return cible.left(fin);
}

// The files written and renamed (Differee) that wait to be made durable in this process.
struct EnAttente
{
    std::mutex verrou;
    std::vector<QByteArray> fichiers;
};

EnAttente &enAttente()
{
    static EnAttente attente;
    return attente;
}

QByteArray dossierDe(const QByteArray &chemin)
{
    const qsizetype barre = chemin.lastIndexOf('/');
    return barre < 0 ? QByteArray(".") : barre == 0 ? QByteArray("/") : chemin.left(barre);
}

void synchroniser(const QByteArray &chemin, bool dossier, bool attendre)
{
    const int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC | (dossier ? O_DIRECTORY : 0));
    if (fd < 0) {
        // A file that a later step of the run has removed or replaced needs nothing more.
        if (errno == ENOENT)
            return;
        echouer(errno, QFile::decodeName(chemin));
    }
    const int resultat = !attendre ? ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE)
                         : dossier ? ::fsync(fd)
                                   : ::fdatasync(fd);
    const int cause = errno;
    ::close(fd);
    if (resultat != 0)
        echouer(cause, QFile::decodeName(chemin));
}

// Waits are made side by side: each flush of a file may cost the device a cache flush of its own, and the
// block layer merges the flushes that arrive together. The failure of each path, if any.
constexpr unsigned AttentesSimultanees = 32;

std::vector<std::optional<Erreur>> attendreTous(const std::vector<QByteArray> &chemins, bool dossiers)
{
    std::vector<std::optional<Erreur>> echecs(chemins.size());
    std::atomic<size_t> suivant = 0;
    const auto attendre = [&] {
        for (size_t i = suivant++; i < chemins.size(); i = suivant++) {
            try {
                synchroniser(chemins[i], dossiers, true);
            } catch (...) {
                echecs[i] = erreurEnCours();
            }
        }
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

// A project's files all lie in its folder: runs side by side each take their own, and flush them without
// waiting for another's.
std::vector<QByteArray> prendreFichiers(const QByteArray &dossier)
{
    EnAttente &attente = enAttente();
    const std::lock_guard garde(attente.verrou);
    std::vector<QByteArray> pris;
    const auto autres = std::stable_partition(attente.fichiers.begin(), attente.fichiers.end(),
                                              [&](const QByteArray &f) { return dossierDe(f) != dossier; });
    std::move(autres, attente.fichiers.end(), std::back_inserter(pris));
    attente.fichiers.erase(autres, attente.fichiers.end());
    return pris;
}

// The temporary file beside the target, removed unless it has replaced the target or been handed over.
class Temporaire
{
public:
    explicit Temporaire(const QString &chemin) : m_chemin(chemin), m_cible(QFile::encodeName(chemin))
    {
        // Without any write permission bit the file counts as read-only, even for root, who may write it.
        const QFileInfo cible(chemin);
        const bool lectureSeule =
            !cible.isWritable() ||
            !(cible.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
        if (cible.exists() && (!cible.isFile() || lectureSeule))
            throw Erreur(Echec::PermissionRefusee, QStringLiteral("%1 est protégé en écriture.").arg(chemin));

        // A replaced file keeps its permissions; a new one gets the usual ones, less the umask.
        struct stat etat;
        m_remplace = ::stat(m_cible.constData(), &etat) == 0;
        m_mode = m_remplace ? etat.st_mode & 07777 : 0666;
        for (int essai = 0; m_fd < 0; ++essai) {
            m_nom =
                debutDuNom(m_cible) + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
            m_fd = ::open(m_nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_mode);
            if (m_fd < 0 && (errno != EEXIST || essai == 16))
                echouer(errno, chemin);
        }
    }
    ~Temporaire()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_valide)
            ::unlink(m_nom.constData());
    }
    Temporaire(const Temporaire &) = delete;
    Temporaire &operator=(const Temporaire &) = delete;

    int fd() const { return m_fd; }
    [[noreturn]] void echec(int cause) const { echouer(cause, m_chemin); }

    void ecrire(const char *octets, qint64 taille)
    {
        while (taille > 0) {
            const ssize_t ecrits = ::write(m_fd, octets, size_t(taille));
            if (ecrits < 0 && errno == EINTR)
                continue;
            if (ecrits <= 0)
                echec(ecrits < 0 ? errno : EIO);
            octets += ecrits;
            taille -= ecrits;
        }
    }

    void valider(Durabilite durabilite)
    {
        fixerMode();
        if (durabilite == Durabilite::Fichier && ::fdatasync(m_fd) != 0)
            echec(errno);
        fermer();
        if (::rename(m_nom.constData(), m_cible.constData()) != 0)
            echec(errno);
        m_valide = true;
        if (durabilite == Durabilite::Differee) {
            EnAttente &attente = enAttente();
            const std::lock_guard garde(attente.verrou);
            attente.fichiers.push_back(m_cible);
        }
    }

    // Complete under its temporary name, which the caller now owns: to rename, or to remove.
    QByteArray retenir()
    {
        fixerMode();
        fermer();
        m_valide = true;
        return m_nom;
    }

private:
    // The umask may have narrowed the creation mode: a replaced file's permissions come back whole.
    void fixerMode()
    {
        if (m_remplace && ::fchmod(m_fd, m_mode) != 0)
            echec(errno);
    }
    void fermer()
    {
        if (::close(std::exchange(m_fd, -1)) != 0)
            echec(errno);
    }

    QString m_chemin;
    QByteArray m_cible;
    QByteArray m_nom;
    int m_fd = -1;
    bool m_remplace = false;
    mode_t m_mode = 0666;
    bool m_valide = false;
};

// Copies the rest of `entree` into `sortie`. copy_file_range may refuse a pair of files (across file
// systems on older kernels, or on some file systems); sendfile takes any pair of regular files.
void copierNoyau(int entree, Temporaire &sortie)
{
    constexpr size_t Bloc = size_t(1) << 30;
    bool plage = true;
    for (;;) {
        ssize_t copies;
        if (plage) {
            copies = ::copy_file_range(entree, nullptr, sortie.fd(), nullptr, Bloc, 0);
            if (copies < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                plage = false;
                continue;
            }
        } else {
            copies = ::sendfile(sortie.fd(), entree, nullptr, Bloc);
        }
        if (copies < 0 && errno == EINTR)
            continue;
        if (copies < 0)
            sortie.echec(errno);
        if (copies == 0)
            return;
    }
}

} // namespace

void ecrireAtomiquement(const QString &chemin, const QByteArray &contenu, Durabilite durabilite)
{
    Temporaire fichier(chemin);
    fichier.ecrire(contenu.constData(), contenu.size());
    fichier.valider(durabilite);
}

void copierAtomiquement(const QString &source, const QString &destination, Durabilite durabilite)
{
    const int entree = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (entree < 0)
        throw Erreur(Echec::FichierIntrouvable, source);
    const auto fermer = qScopeGuard([entree] { ::close(entree); });
    struct stat etat;
    if (::fstat(entree, &etat) != 0 || !S_ISREG(etat.st_mode))
        throw Erreur(Echec::FichierIntrouvable, source);
    Temporaire sortie(destination);
    copierNoyau(entree, sortie);
    sortie.valider(durabilite);
}

struct FichierEnPlace::Etat
{
    explicit Etat(const QString &chemin) : fichier(chemin) {}
    Temporaire fichier;
};

FichierEnPlace::FichierEnPlace(const QString &chemin, qint64 taille) : m_etat(std::make_unique<Etat>(chemin))
{
    if (::ftruncate(m_etat->fichier.fd(), off_t(taille)) != 0)
        m_etat->fichier.echec(errno);
}

FichierEnPlace::~FichierEnPlace() = default;

void FichierEnPlace::ecrire(qint64 position, const iovec *morceaux, int nombre)
{
    std::vector<iovec> reste;
    while (nombre > 0) {
        const ssize_t ecrits = ::pwritev(m_etat->fichier.fd(), morceaux, nombre, off_t(position));
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits <= 0)
            m_etat->fichier.echec(ecrits < 0 ? errno : EIO);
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

void FichierEnPlace::nommer()
{
    m_etat->fichier.valider(Durabilite::Differee);
}

void oublierDifferes(const QString &dossier)
{
    QByteArray cle = QFile::encodeName(dossier);
    while (cle.size() > 1 && cle.endsWith('/'))
        cle.chop(1);
    prendreFichiers(cle);
}

ProjetsEnAttente::~ProjetsEnAttente()
{
    for (const Retenu &retenu : m_retenus)
        ::unlink(retenu.temporaire.constData());
}

void ProjetsEnAttente::retenir(const QString &chemin, const QByteArray &contenu)
{
    Temporaire fichier(chemin);
    fichier.ecrire(contenu.constData(), contenu.size());
    const std::lock_guard garde(m_verrou);
    m_retenus.reserve(m_retenus.size() + 1);
    std::vector<QByteArray> differes = prendreFichiers(dossierDe(QFile::encodeName(chemin)));
    m_retenus.push_back({chemin, fichier.retenir(), std::move(differes)});
}

std::map<QString, Erreur> ProjetsEnAttente::valider()
{
    const std::lock_guard garde(m_verrou);
    std::vector<std::optional<Erreur>> echecs(m_retenus.size());
    const auto echouerProjet = [&](size_t projet, const std::optional<Erreur> &erreur) {
        if (erreur && !echecs[projet])
            echecs[projet] = erreur;
    };

    // The data of every file first, the projects' own included: every write-back is started before any
    // is waited for, so that the waits find their data on the way.
    std::vector<QByteArray> fichiers;
    std::vector<size_t> projetDuFichier;
    for (size_t i = 0; i < m_retenus.size(); ++i) {
        for (const QByteArray &differe : m_retenus[i].differes) {
            fichiers.push_back(differe);
            projetDuFichier.push_back(i);
        }
        fichiers.push_back(m_retenus[i].temporaire);
        projetDuFichier.push_back(i);
    }
    for (size_t k = 0; k < fichiers.size(); ++k) {
        try {
            synchroniser(fichiers[k], false, false);
        } catch (...) {
            echouerProjet(projetDuFichier[k], erreurEnCours());
        }
    }
    const std::vector<std::optional<Erreur>> donnees = attendreTous(fichiers, false);
    for (size_t k = 0; k < fichiers.size(); ++k)
        echouerProjet(projetDuFichier[k], donnees[k]);

    // The folders of the projects still standing, side by side: before the projects are named, for the
    // names of their Differee files; after, for their own.
    const auto synchroniserDossiers = [&] {
        std::map<QByteArray, std::vector<size_t>> dossiers;
        for (size_t i = 0; i < m_retenus.size(); ++i)
            if (!echecs[i])
                dossiers[dossierDe(m_retenus[i].temporaire)].push_back(i);
        std::vector<QByteArray> chemins;
        for (const auto &dossier : dossiers)
            chemins.push_back(dossier.first);
        const std::vector<std::optional<Erreur>> attentes = attendreTous(chemins, true);
        size_t k = 0;
        for (const auto &dossier : dossiers) {
            for (const size_t projet : dossier.second)
                echouerProjet(projet, attentes[k]);
            ++k;
        }
    };
    synchroniserDossiers();
    std::vector<bool> nommes(m_retenus.size());
    for (size_t i = 0; i < m_retenus.size(); ++i) {
        if (echecs[i])
            continue;
        const Retenu &retenu = m_retenus[i];
        if (::rename(retenu.temporaire.constData(), QFile::encodeName(retenu.chemin).constData()) != 0)
            echouerProjet(i, erreurDe(errno, retenu.chemin));
        else
            nommes[i] = true;
    }
    synchroniserDossiers();

    // A project that failed goes with its temporary name. One already named may have replaced an earlier
    // project: it stays, and the caller, who knows what its run added to the folder, takes back the rest.
    std::map<QString, Erreur> refuses;
    for (size_t i = 0; i < m_retenus.size(); ++i) {
        if (!echecs[i])
            continue;
        if (!nommes[i])
            ::unlink(m_retenus[i].temporaire.constData());
        refuses.emplace(m_retenus[i].chemin, *echecs[i]);
    }
    m_retenus.clear();
    return refuses;
}
