/*
 * Paths become bytes for the system calls and the answers become QString again, with no state kept
 * between calls. A question the system refuses gives false, an empty string or an empty list,
 * without its cause. The recovery of lost names goes down from the root, reading through
 * lireDossier each folder where a name needs it.
 */
#include "NomsLocaux.h"

#include <QDir>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool existe(const QString &chemin)
{
    struct stat etat;
    // A link that leads nowhere counts as absent, since stat follows it.
    return ::stat(octetsDuNom(chemin).constData(), &etat) == 0;
}

bool estDossier(const QString &chemin)
{
    struct stat etat;
    return ::stat(octetsDuNom(chemin).constData(), &etat) == 0 && S_ISDIR(etat.st_mode);
}

QString cheminAbsolu(const QString &chemin)
{
    // The cleaning works on the text alone and follows no link: from /x/a, "../b" gives /x/b.
    if (chemin.startsWith(u'/'))
        return QDir::cleanPath(chemin);
    // Into a buffer of known size, so that the fortified call checks it.
    char courant[PATH_MAX];
    const QString base = ::getcwd(courant, sizeof courant) ? nomDepuisOctets(courant) : QDir::currentPath();
    return QDir::cleanPath(base + u'/' + chemin);
}

QString cheminReel(const QString &chemin)
{
    char reel[PATH_MAX];
    return ::realpath(octetsDuNom(chemin).constData(), reel) ? nomDepuisOctets(reel) : QString();
}

std::vector<EntreeDossier> lireDossier(const QString &dossier)
{
    std::vector<std::pair<QByteArray, EntreeDossier>> lues;
    const auto fermer = [](DIR *flux) { ::closedir(flux); };
    const std::unique_ptr<DIR, decltype(fermer)> flux(::opendir(octetsDuNom(dossier).constData()), fermer);
    if (!flux)
        return {};
    const int fd = ::dirfd(flux.get());
    while (const dirent *entree = ::readdir(flux.get())) {
        const QByteArray nom(entree->d_name);
        if (nom == "." || nom == "..")
            continue;
        // The entry's type as the folder gives it, asked of the system only where it does not say.
        bool estLien = entree->d_type == DT_LNK;
        mode_t mode = DTTOIF(entree->d_type);
        struct stat etat;
        if (entree->d_type == DT_UNKNOWN) {
            // An entry removed since it was read is left out.
            if (::fstatat(fd, entree->d_name, &etat, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            estLien = S_ISLNK(etat.st_mode);
            mode = etat.st_mode;
        }
        // A link leading nowhere stays listed, with mode 0: neither folder nor regular file.
        if (estLien)
            mode = ::fstatat(fd, entree->d_name, &etat, 0) == 0 ? etat.st_mode : 0;
        lues.push_back({nom, {nomDepuisOctets(nom), estLien, S_ISDIR(mode), S_ISREG(mode)}});
    }
    // The raw names were kept beside the entries for this, QString's order being by UTF-16 units.
    std::sort(lues.begin(), lues.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<EntreeDossier> entrees;
    entrees.reserve(lues.size());
    for (auto &[nom, entree] : lues)
        entrees.push_back(std::move(entree));
    return entrees;
}

QString retrouverNomsPerdus(const QString &chemin)
{
    if (!chemin.contains(QChar::ReplacementCharacter) || !chemin.startsWith(u'/'))
        return chemin;
    QString retrouve;
    for (const QString &nom : chemin.split(u'/', Qt::SkipEmptyParts)) {
        // Two entries whose bytes are "a\xE8" and "a\xE9" both decode to "a" then U+FFFD: with two
        // candidates, the name stays as given.
        QStringList semblables;
        if (nom.contains(QChar::ReplacementCharacter))
            for (const EntreeDossier &entree :
                 lireDossier(retrouve.isEmpty() ? QStringLiteral("/") : retrouve))
                if (QString::fromUtf8(octetsDuNom(entree.nom)) == nom)
                    semblables << entree.nom;
        // The recovered name goes into the path at once, so that the next one is looked up in the
        // real folder.
        retrouve += u'/' + (semblables.size() == 1 ? semblables.constFirst() : nom);
    }
    return retrouve;
}
