#include "Livraison.h"

#include "Durabilite.h"
#include "EcritureAtomique.h"
#include "FichierTemporaire.h"
#include "NomsLocaux.h"
#include "erreurs/Catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

QByteArray dossierDe(const QString &chemin)
{
    return octetsDuNom(QFileInfo(chemin).path());
}

bool sansOptionsDeRenommage(int cause)
{
    return cause == EINVAL || cause == ENOSYS || cause == EOPNOTSUPP;
}

// Descriptors kept open from a file's completion to its flush, counted for the whole process: a batch of
// many menus would otherwise run out of them. Beyond a reserve for everything else the process opens, half
// of its allowance; past that, a file is closed and opened again to be flushed.
std::atomic<long> descripteursTenus = 0;

bool tenirDescripteur()
{
    static const long permis = [] {
        rlimit limite{};
        constexpr long Reserve = 64;
        if (::getrlimit(RLIMIT_NOFILE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY)
            return Reserve;
        return std::max(long(limite.rlim_cur) - Reserve, 0L) / 2;
    }();
    if (descripteursTenus.fetch_add(1) < permis)
        return true;
    --descripteursTenus;
    return false;
}

void relacher(int &fd)
{
    if (fd < 0)
        return;
    ::close(std::exchange(fd, -1));
    --descripteursTenus;
}

} // namespace

Livraison::Fichier::Fichier(Entree &entree, std::unique_ptr<FichierTemporaire> fichier)
    : m_entree(&entree), m_fichier(std::move(fichier))
{
}

Livraison::Fichier::Fichier(Fichier &&autre) noexcept
    : m_entree(autre.m_entree), m_fichier(std::move(autre.m_fichier))
{
}

// Dropped unfinished, the file goes with its temporary object; its record stays, marked so.
Livraison::Fichier::~Fichier()
{
    if (!m_fichier)
        return;
    m_entree->abandonne = true;
}

int Livraison::Fichier::fd() const
{
    return m_fichier->fd();
}

void Livraison::Fichier::ecrireA(qint64 position, const char *octets, qint64 taille)
{
    m_fichier->ecrireA(position, octets, taille);
}

void Livraison::Fichier::ecrireA(qint64 position, const iovec *morceaux, int nombre)
{
    std::vector<iovec> reste;
    while (nombre > 0) {
        const ssize_t ecrits = ::pwritev(m_fichier->fd(), morceaux, nombre, off_t(position));
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits <= 0)
            m_fichier->echec(ecrits < 0 ? errno : EIO);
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

void Livraison::Fichier::terminer()
{
    const std::unique_ptr<FichierTemporaire> fichier = std::move(m_fichier);
    // Its record alone changes, and nothing reads it before the writing threads are done: no lock, so that
    // the write-back started here does not hold up the threads finishing other files.
    remettre(*m_entree, *fichier);
}

Livraison::Livraison(SiEchec siEchec, DossierNeuf dossierNeuf, Attente attente)
    : m_siEchec(siEchec), m_dossierNeuf(dossierNeuf), m_attente(attente)
{
}

Livraison::~Livraison()
{
    if (!m_livree)
        reprendre();
}

void Livraison::creerDossier(const QString &dossier)
{
    const QString absolu = cheminAbsolu(dossier);
    std::vector<QString> manquants;
    for (QString chemin = absolu; !existe(chemin) && chemin != QFileInfo(chemin).path();
         chemin = QFileInfo(chemin).path())
        manquants.insert(manquants.begin(), chemin);
    if (manquants.size() == 1 && m_dossierNeuf == DossierNeuf::Provisoire &&
        m_siEchec == SiEchec::ToutReprendre && m_dossierProvisoire.isEmpty()) {
        // Hidden, beside the folder it will become; made as that one would be, so that only its name changes.
        const QFileInfo info(absolu);
        const QString provisoire = nomDepuisOctets(
            nomTemporaireVoisin(octetsDuNom(info.path() + QStringLiteral("/.") + info.fileName())));
        if (::mkdir(octetsDuNom(provisoire).constData(), 0777) == 0) {
            m_dossierFinal = absolu;
            m_dossierProvisoire = provisoire;
            m_dossiers.push_back(provisoire);
            return;
        }
    }
    for (const QString &chemin : manquants) {
        // One level at a time, each recorded once made: a folder that another program made meanwhile is
        // not ours to remove.
        if (::mkdir(octetsDuNom(chemin).constData(), 0777) == 0)
            m_dossiers.push_back(chemin);
        else if (errno != EEXIST || !estDossier(chemin))
            throw Erreur(
                Echec::CheminIntrouvable,
                QStringLiteral("Le dossier de sortie %1 ne peut pas être créé.").arg(citer(dossier)));
    }
    if (!estDossier(absolu))
        throw Erreur(Echec::CheminIntrouvable,
                     QStringLiteral("Le dossier de sortie %1 ne peut pas être créé.").arg(citer(dossier)));
}

void Livraison::verifier(const std::vector<Cible> &cibles) const
{
    struct Besoin
    {
        QString dossier;
        unsigned long blocs = 0;
        unsigned long libres = 0;
        unsigned long taille = 0;
    };
    std::map<dev_t, Besoin> besoins;
    // Each folder is looked at once, however many files go into it.
    std::map<QString, dev_t> dossiers;
    for (const Cible &cible : cibles) {
        // A target in the folder under a temporary name: nothing stands there yet, and its room is that
        // folder's, on the same file system.
        const QByteArray place = ici(cible.chemin);
        const bool provisoire = !place.isEmpty();
        const QString dossier = provisoire ? m_dossierProvisoire : QFileInfo(cible.chemin).path();
        auto vu = dossiers.find(dossier);
        if (vu == dossiers.end()) {
            if (!estDossier(dossier))
                dossierIntrouvable(cible.chemin);
            const QByteArray local = octetsDuNom(dossier);
            struct stat etat;
            struct statvfs systeme;
            if (::access(local.constData(), W_OK | X_OK) != 0 || ::stat(local.constData(), &etat) != 0 ||
                ::statvfs(local.constData(), &systeme) != 0)
                echouerEcriture(errno, cible.chemin, place);
            vu = dossiers.emplace(dossier, etat.st_dev).first;
            Besoin &besoin = besoins[etat.st_dev];
            besoin.dossier = QFileInfo(cible.chemin).path();
            besoin.libres = systeme.f_bavail;
            besoin.taille = std::max<unsigned long>(systeme.f_frsize, 1);
        }
        if (!provisoire)
            verifierCible(cible.chemin, true);
        Besoin &besoin = besoins[vu->second];
        // A block more for each: the file system's own records of it.
        besoin.blocs +=
            static_cast<unsigned long>((cible.octets + qint64(besoin.taille) - 1) / qint64(besoin.taille)) +
            1;
    }
    for (const auto &[peripherique, besoin] : besoins)
        if (besoin.blocs > besoin.libres)
            throw Erreur(
                Echec::DisquePlein,
                QStringLiteral("Le projet demande %1 octets dans %2, qui n'en a plus que %3 de libres.")
                    .arg(qint64(besoin.blocs) * qint64(besoin.taille))
                    .arg(citer(besoin.dossier))
                    .arg(qint64(besoin.libres) * qint64(besoin.taille)));
}

QByteArray Livraison::ici(const QString &cible) const
{
    if (m_dossierProvisoire.isEmpty())
        return {};
    const QFileInfo info(cible);
    if (QDir::cleanPath(info.path()) != m_dossierFinal)
        return {};
    return octetsDuNom(m_dossierProvisoire + u'/' + info.fileName());
}

Livraison::Entree &Livraison::enregistrer(const FichierTemporaire &fichier, bool projet)
{
    Entree &entree = m_entrees.emplace_back();
    entree.cible = fichier.cible();
    entree.temporaire = fichier.nom();
    entree.peripherique = fichier.peripherique();
    entree.inode = fichier.inode();
    entree.projet = projet;
    return entree;
}

void Livraison::remettre(Entree &entree, FichierTemporaire &fichier)
{
    entree.fd = fichier.remettre(tenirDescripteur());
    entree.complet = true;
}

void Livraison::fermerTous()
{
    for (Entree &entree : m_entrees)
        relacher(entree.fd);
}

void Livraison::ecrireEntier(const QString &chemin, const QByteArray &contenu, bool projet)
{
    FichierTemporaire fichier(chemin, true, 0, ici(chemin));
    fichier.ecrireA(0, contenu.constData(), contenu.size());
    const std::lock_guard garde(m_verrou);
    remettre(enregistrer(fichier, projet), fichier);
}

void Livraison::ecrire(const QString &chemin, const QByteArray &contenu)
{
    ecrireEntier(chemin, contenu, false);
}

void Livraison::ecrireProjet(const QString &chemin, const QByteArray &contenu)
{
    ecrireEntier(chemin, contenu, true);
}

void Livraison::copier(const QString &source, const QString &chemin)
{
    const int entree = ouvrirSource(source);
    const auto fermer = qScopeGuard([entree] { ::close(entree); });
    FichierTemporaire fichier(chemin, true, 0, ici(chemin));
    fichier.copier(entree);
    const std::lock_guard garde(m_verrou);
    remettre(enregistrer(fichier, false), fichier);
}

Livraison::Fichier Livraison::ouvrir(const QString &chemin, qint64 taille)
{
    auto fichier = std::make_unique<FichierTemporaire>(chemin, true, taille, ici(chemin));
    const std::lock_guard garde(m_verrou);
    Entree &entree = enregistrer(*fichier, false);
    return Fichier(entree, std::move(fichier));
}

// The folder under a temporary name takes its own, with every file in it: their names are theirs at once.
// A folder of that name made meanwhile by another program stays; the files then go into it one by one.
std::optional<Erreur> Livraison::nommerDossier()
{
    const QByteArray provisoire = octetsDuNom(m_dossierProvisoire);
    const int fd = ::open(provisoire.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool durable = fd >= 0 && ::fsync(fd) == 0;
    const int cause = errno;
    if (fd >= 0)
        ::close(fd);
    if (!durable)
        return erreurEcriture(cause, m_dossierFinal);
    if (::renameat2(AT_FDCWD, provisoire.constData(), AT_FDCWD, octetsDuNom(m_dossierFinal).constData(),
                    RENAME_NOREPLACE) != 0)
        return errno == EEXIST || errno == ENOTEMPTY ? std::nullopt
                                                     : std::optional(erreurEcriture(errno, m_dossierFinal));
    for (Entree &entree : m_entrees)
        if (!entree.abandonne) {
            entree.nomme = true;
            entree.temporaire.clear();
        }
    std::replace(m_dossiers.begin(), m_dossiers.end(), m_dossierProvisoire, m_dossierFinal);
    m_dossierProvisoire.clear();
    return std::nullopt;
}

// Onto a free name as it is; onto an earlier file by exchanging the two, so that the earlier one waits under
// the temporary name until the delivery is over. A file system that knows neither moves it aside first.
std::optional<Erreur> Livraison::nommer(Entree &entree)
{
    const QByteArray cible = octetsDuNom(entree.cible);
    const char *temporaire = entree.temporaire.constData();
    int cause = 0;
    if (::renameat2(AT_FDCWD, temporaire, AT_FDCWD, cible.constData(), RENAME_NOREPLACE) == 0) {
        entree.nomme = true;
        entree.temporaire.clear();
        return std::nullopt;
    }
    cause = errno;
    if (sansOptionsDeRenommage(cause)) {
        struct stat etat;
        if (::lstat(cible.constData(), &etat) != 0 && errno == ENOENT) {
            if (::rename(temporaire, cible.constData()) != 0)
                return erreurEcriture(errno, entree.cible);
            entree.nomme = true;
            entree.temporaire.clear();
            return std::nullopt;
        }
    } else if (cause != EEXIST) {
        return erreurEcriture(cause, entree.cible);
    }
    if (::renameat2(AT_FDCWD, temporaire, AT_FDCWD, cible.constData(), RENAME_EXCHANGE) == 0) {
        entree.nomme = entree.remplace = true;
        return std::nullopt;
    }
    if (!sansOptionsDeRenommage(errno))
        return erreurEcriture(errno, entree.cible);
    const QByteArray aCote = nomTemporaireVoisin(cible);
    if (::rename(cible.constData(), aCote.constData()) != 0)
        return erreurEcriture(errno, entree.cible);
    if (::rename(temporaire, cible.constData()) != 0) {
        cause = errno;
        ::rename(aCote.constData(), cible.constData());
        return erreurEcriture(cause, entree.cible);
    }
    entree.temporaire = aCote;
    entree.nomme = entree.remplace = true;
    return std::nullopt;
}

void Livraison::defaire(Entree &entree)
{
    if (entree.abandonne)
        return;
    const QByteArray cible = octetsDuNom(entree.cible);
    if (!entree.nomme) {
        // Kept when the run's failures leave what was written, as long as it takes no other file's place.
        if (m_siEchec == SiEchec::GarderNouveaux && entree.complet && !entree.projet &&
            ::renameat2(AT_FDCWD, entree.temporaire.constData(), AT_FDCWD, cible.constData(),
                        RENAME_NOREPLACE) == 0)
            return;
        ::unlink(entree.temporaire.constData());
        return;
    }
    if (m_siEchec == SiEchec::GarderNouveaux && !entree.remplace && !entree.projet)
        return;
    // The name is taken back only while it still holds this run's file: another program may have put its
    // own there since.
    struct stat etat;
    const bool notre = ::lstat(cible.constData(), &etat) == 0 && etat.st_dev == entree.peripherique &&
                       etat.st_ino == entree.inode;
    if (entree.remplace && notre)
        ::rename(entree.temporaire.constData(), cible.constData());
    else if (entree.remplace)
        ::unlink(entree.temporaire.constData());
    else if (notre)
        ::unlink(cible.constData());
}

void Livraison::avancerDurabilite()
{
    if (m_attente != Attente::Avancee || m_avance)
        return;
    Avance &avance = m_avance.emplace();
    std::vector<ADurcir> fichiers;
    const std::lock_guard garde(m_verrou);
    for (Entree &entree : m_entrees)
        if (entree.complet && !entree.abandonne) {
            avance.entrees.push_back(&entree);
            fichiers.push_back({entree.fd, entree.temporaire});
        }
    try {
        avance.fil = std::thread([&avance, fichiers = std::move(fichiers)] {
            try {
                avance.pannes = attendreDurables(fichiers, false);
            } catch (...) {
                avance.pannes.assign(fichiers.size(), ENOMEM);
            }
        });
    } catch (const std::system_error &) {
        // Without a thread of its own, the delivery waits for them all, as it would have.
        m_avance.reset();
    }
}

// The files waited for ahead are not waited for again, failed or not: a second wait could report success
// for data the first found lost. The first of them that failed, if any.
std::optional<Erreur> Livraison::rejoindreAvance()
{
    if (!m_avance)
        return std::nullopt;
    m_avance->fil.join();
    std::optional<Erreur> echec;
    for (size_t k = 0; k < m_avance->entrees.size(); ++k) {
        Entree &entree = *m_avance->entrees[k];
        entree.durable = true;
        if (m_avance->pannes[k] && !echec)
            echec = erreurEcriture(m_avance->pannes[k], entree.cible, entree.temporaire);
    }
    m_avance.reset();
    return echec;
}

void Livraison::reprendre()
{
    rejoindreAvance(); // its failures no longer matter: everything is taken back
    fermerTous();
    // Backwards, and without std::views: clang 14 cannot take libstdc++ 12's ranges, and the fuzz build
    // uses it.
    for (auto entree = m_entrees.rbegin(); entree != m_entrees.rend(); ++entree)
        defaire(*entree);
    m_entrees.clear();
    // Only while empty: a file put there by another program meanwhile keeps its folder.
    for (auto dossier = m_dossiers.rbegin(); dossier != m_dossiers.rend(); ++dossier)
        if (::rmdir(octetsDuNom(*dossier).constData()) != 0)
            break;
    m_dossiers.clear();
    m_livree = true;
}

void Livraison::achever()
{
    fermerTous();
    for (const Entree &entree : m_entrees)
        if (entree.remplace)
            ::unlink(entree.temporaire.constData());
    // Emptied file by file into a folder another program made meanwhile.
    if (!m_dossierProvisoire.isEmpty())
        ::rmdir(octetsDuNom(m_dossierProvisoire).constData());
    m_entrees.clear();
    m_dossiers.clear();
    m_livree = true;
}

void Livraison::livrer()
{
    if (const std::vector<std::optional<Erreur>> echecs = livrer({this}); echecs.front())
        throw *echecs.front();
}

std::vector<std::optional<Erreur>> Livraison::livrer(const std::vector<Livraison *> &livraisons)
{
    std::vector<std::optional<Erreur>> echecs(livraisons.size());
    const auto echouer = [&](size_t l, std::optional<Erreur> erreur) {
        if (erreur && !echecs[l])
            echecs[l] = std::move(erreur);
    };

    // The data of every file first, the projects' own included: every write-back is started before any is
    // waited for, so that the waits find their data on the way.
    std::vector<ADurcir> fichiers;
    std::vector<std::pair<size_t, const Entree *>> origines;
    for (size_t l = 0; l < livraisons.size(); ++l) {
        echouer(l, livraisons[l]->rejoindreAvance());
        for (const Entree &entree : livraisons[l]->m_entrees) {
            if (entree.abandonne || entree.durable)
                continue;
            if (!entree.complet)
                echouer(l, Erreur(Echec::ErreurInterne,
                                  QStringLiteral("%1 n'est pas achevé.").arg(citer(entree.cible))));
            fichiers.push_back({entree.fd, entree.temporaire});
            origines.emplace_back(l, &entree);
        }
    }
    const std::vector<int> pannes = attendreDurables(fichiers, false);
    for (size_t k = 0; k < pannes.size(); ++k)
        if (pannes[k])
            echouer(origines[k].first,
                    erreurEcriture(pannes[k], origines[k].second->cible, origines[k].second->temporaire));
    for (Livraison *livraison : livraisons)
        livraison->fermerTous();
    for (size_t l = 0; l < livraisons.size(); ++l)
        if (!echecs[l] && !livraisons[l]->m_dossierProvisoire.isEmpty())
            echouer(l, livraisons[l]->nommerDossier());

    // The folders of the runs still standing, side by side: once the files are named, before the projects
    // are; then once more, for the projects' names.
    const auto synchroniserDossiers = [&](bool parents) {
        std::map<QByteArray, std::vector<size_t>> dossiers;
        for (size_t l = 0; l < livraisons.size(); ++l) {
            if (echecs[l])
                continue;
            for (const Entree &entree : livraisons[l]->m_entrees)
                if (!entree.abandonne)
                    dossiers[dossierDe(entree.cible)].push_back(l);
            if (parents)
                for (const QString &dossier : livraisons[l]->m_dossiers)
                    dossiers[dossierDe(dossier)].push_back(l);
        }
        std::vector<ADurcir> chemins;
        for (const auto &dossier : dossiers)
            chemins.push_back({-1, dossier.first});
        const std::vector<int> causes = attendreDurables(chemins, true);
        size_t k = 0;
        for (const auto &[dossier, proprietaires] : dossiers) {
            if (causes[k])
                for (const size_t l : proprietaires)
                    echouer(l, erreurEcriture(causes[k], nomDepuisOctets(dossier)));
            ++k;
        }
    };
    const auto nommerTous = [&](bool projets) {
        for (size_t l = 0; l < livraisons.size(); ++l)
            for (Entree &entree : livraisons[l]->m_entrees)
                if (!echecs[l] && !entree.abandonne && !entree.nomme && entree.projet == projets)
                    echouer(l, livraisons[l]->nommer(entree));
    };
    nommerTous(false);
    synchroniserDossiers(true);
    nommerTous(true);
    synchroniserDossiers(false);

    for (size_t l = 0; l < livraisons.size(); ++l) {
        if (echecs[l])
            livraisons[l]->reprendre();
        else
            livraisons[l]->achever();
    }
    return echecs;
}
