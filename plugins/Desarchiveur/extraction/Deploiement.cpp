#include "Deploiement.h"

#include "Donnees.h"
#include "Systeme.h"
#include "fichiers/SuppressionArbre.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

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
        const int parent = ouvrirDossiers(composants, composants.size() - 1);
        const QByteArray nom = nomSurDisque(composants.last());
        if (m_remplacer && ::unlinkat(parent, nom.constData(), 0) != 0 && errno != ENOENT)
            echecSysteme(composants.join(QLatin1Char('/')), errno);
        Descripteur fichier(
            ::openat(parent, nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!fichier.valide())
            echecSysteme(composants.join(QLatin1Char('/')), errno);
        noterCreation(composants, composants.size());
        return fichier;
    }
    void terminer() { m_termine = true; }

private:
    struct DossierOuvert
    {
        QString nom;
        Descripteur dossier;
        bool cree; // by this extraction
    };

    // Only what was created below a folder that was already there: removing it removes the rest.
    void noterCreation(const QStringList &composants, qsizetype combien)
    {
        if (combien == 1 || !m_chaine.at(size_t(combien - 2)).cree)
            m_creations.append(composants.first(combien));
    }

    // The folder made of the first `combien` components, each created when missing (umask applies). The
    // folders of the last path stay open: an archive lists a folder's entries together, so each folder is
    // opened once rather than once per entry below it.
    int ouvrirDossiers(const QStringList &composants, qsizetype combien)
    {
        size_t communs = 0;
        while (communs < m_chaine.size() && qsizetype(communs) < combien &&
               m_chaine[communs].nom == composants.at(qsizetype(communs)))
            ++communs;
        m_chaine.erase(m_chaine.begin() + qsizetype(communs), m_chaine.end());
        for (qsizetype n = qsizetype(communs) + 1; n <= combien; ++n) {
            const QString &composant = composants.at(n - 1);
            const int parent = n == 1 ? m_destination : m_chaine.back().dossier.fd();
            const bool cree = ::mkdirat(parent, nomSurDisque(composant).constData(), 0755) == 0;
            if (cree)
                noterCreation(composants, n);
            else if (errno != EEXIST)
                echecSysteme(composants.first(n).join(QLatin1Char('/')), errno);
            Descripteur dossier = ouvrirSousDossier(parent, composant);
            if (!dossier.valide())
                echecSysteme(composants.first(n).join(QLatin1Char('/')), errno);
            m_chaine.push_back({composant, std::move(dossier), cree});
        }
        return combien == 0 ? m_destination : m_chaine.at(size_t(combien - 1)).dossier.fd();
    }

    // Best effort, newest first. What was created inside a new folder goes with it.
    void defaire() noexcept
    {
        m_chaine.clear();
        for (auto creation = m_creations.crbegin(); creation != m_creations.crend(); ++creation) {
            Descripteur parent(::fcntl(m_destination, F_DUPFD_CLOEXEC, 0));
            for (qsizetype n = 0; parent.valide() && n + 1 < creation->size(); ++n)
                parent = ouvrirSousDossier(parent.fd(), creation->at(n));
            if (parent.valide())
                supprimerArbre(parent.fd(), nomSurDisque(creation->last()));
        }
    }

    int m_destination;
    bool m_remplacer;
    std::vector<DossierOuvert> m_chaine;
    QList<QStringList> m_creations;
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
