#include "Deploiement.h"

#include "Donnees.h"
#include "Systeme.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What this extraction created below the destination, to take it back if it cannot finish.
class Chantier
{
public:
    Chantier(int destination, bool remplacer) : m_destination(destination), m_remplacer(remplacer) {}
    ~Chantier()
    {
        if (!m_termine)
            defaire();
    }
    Chantier(const Chantier &) = delete;
    Chantier &operator=(const Chantier &) = delete;

    void creerDossier(const QStringList &composants) { ouvrirDossiers(composants, composants.size()); }
    // The file, created anew and open for writing, after the folders above it. Replacing removes the old
    // file first rather than writing through it, as it may have other names elsewhere.
    Descripteur creerFichier(const QStringList &composants)
    {
        const Descripteur parent = ouvrirDossiers(composants, composants.size() - 1);
        const QByteArray nom = nomSurDisque(composants.last());
        if (m_remplacer && ::unlinkat(parent.fd(), nom.constData(), 0) != 0 && errno != ENOENT)
            echecSysteme(composants.join(QLatin1Char('/')), errno);
        Descripteur fichier(::openat(parent.fd(), nom.constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!fichier.valide())
            echecSysteme(composants.join(QLatin1Char('/')), errno);
        m_creations.append({composants, false});
        return fichier;
    }
    void terminer() { m_termine = true; }

private:
    struct Creation
    {
        QStringList composants;
        bool dossier;
    };

    // The folder made of the first `combien` components, each created when missing (umask applies).
    Descripteur ouvrirDossiers(const QStringList &composants, qsizetype combien)
    {
        Descripteur courant(::fcntl(m_destination, F_DUPFD_CLOEXEC, 0));
        if (!courant.valide())
            echecSysteme(QStringLiteral("."), errno);
        for (qsizetype n = 1; n <= combien; ++n) {
            const QString &composant = composants.at(n - 1);
            if (::mkdirat(courant.fd(), nomSurDisque(composant).constData(), 0755) == 0)
                m_creations.append({composants.first(n), true});
            else if (errno != EEXIST)
                echecSysteme(composants.first(n).join(QLatin1Char('/')), errno);
            courant = ouvrirSousDossier(courant.fd(), composant);
            if (!courant.valide())
                echecSysteme(composants.first(n).join(QLatin1Char('/')), errno);
        }
        return courant;
    }

    // Best effort, newest first, so that each folder is empty again when its turn comes.
    void defaire() noexcept
    {
        for (auto creation = m_creations.crbegin(); creation != m_creations.crend(); ++creation) {
            Descripteur parent(::fcntl(m_destination, F_DUPFD_CLOEXEC, 0));
            for (qsizetype n = 0; parent.valide() && n + 1 < creation->composants.size(); ++n)
                parent = ouvrirSousDossier(parent.fd(), creation->composants.at(n));
            if (parent.valide())
                ::unlinkat(parent.fd(), nomSurDisque(creation->composants.last()).constData(),
                           creation->dossier ? AT_REMOVEDIR : 0);
        }
    }

    int m_destination;
    bool m_remplacer;
    QList<Creation> m_creations;
    bool m_termine = false;
};

void ecrireBloc(int fichier, const BlocDonnees &bloc, const QString &chemin)
{
    size_t ecrits = 0;
    while (ecrits < bloc.taille) {
        const ssize_t n =
            ::pwrite(fichier, bloc.octets + ecrits, bloc.taille - ecrits, bloc.position + qint64(ecrits));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            echecSysteme(chemin, n < 0 ? errno : ENOSPC);
        ecrits += size_t(n);
    }
}

// The entry's data written at their offsets; a trailing hole is made by extending the file.
qint64 ecrireFichier(ArchiveLue &archive, archive_entry *entree, const Volume &volume,
                     const Descripteur &fichier, const QString &chemin)
{
    const qint64 taille = lireDonnees(
        archive, entree, volume, [&](const BlocDonnees &bloc) { ecrireBloc(fichier.fd(), bloc, chemin); });
    if (::ftruncate(fichier.fd(), taille) != 0)
        echecSysteme(chemin, errno);
    return taille;
}

[[noreturn]] void changee(const ArchiveLue &archive)
{
    archive.illisible(QStringLiteral("elle a changé pendant l'extraction"));
}

} // namespace

QStringList deployer(ArchiveLue &archive, const Plan &plan, int destination, const Limites &limites,
                     bool remplacer)
{
    Chantier chantier(destination, remplacer);
    Volume volume(limites);
    QStringList noms;
    qsizetype rang = 0;
    while (archive_entry *entree = archive.suivante()) {
        if (rang == plan.size())
            changee(archive);
        const ElementPrevu &prevu = plan.at(rang++);
        const ElementPrevu lu = examiner(archive.get(), entree, rang);
        if (lu.composants != prevu.composants || lu.dossier != prevu.dossier)
            changee(archive);
        if (!prevu.retenu || prevu.composants.isEmpty())
            continue;
        if (prevu.dossier) {
            chantier.creerDossier(prevu.composants);
            noms.append(prevu.chemin() + QLatin1Char('/'));
        } else {
            volume.ajouter(ecrireFichier(archive, entree, volume, chantier.creerFichier(prevu.composants),
                                         prevu.chemin()));
            noms.append(prevu.chemin());
        }
    }
    if (rang != plan.size())
        changee(archive);
    chantier.terminer();
    return noms;
}
