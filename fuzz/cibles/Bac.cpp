/*
 * Gives the fuzz targets a private sandbox folder and the checks they share. The sandbox lasts as
 * long as the process, not one input, so a target empties what it filled before the next run.
 * Every check goes through exiger, which does not return when its condition is false: the code
 * after a call may rely on that condition.
 */
#include "Bac.h"

#include "erreurs/Erreur.h"
#include "fichiers/SuppressionDansDossier.h"
#include "octets/NomsOctets.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

void exiger(bool condition, const char *regle)
{
    if (condition)
        return;
    std::fprintf(stderr, "Règle enfreinte : %s\n", regle);
    std::abort();
}

QString dossierDuBac(const QString &nom)
{
    // One folder serves the whole process. Its destructor removes it at a normal exit, but abort
    // runs no destructors, so the files of a failing run stay on disk.
    static QTemporaryDir bac(QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX"));
    exiger(bac.isValid(), "le bac privé se crée");
    const QString chemin = bac.filePath(nom);
    exiger(QDir().mkpath(chemin), "un dossier du bac se crée");
    return chemin;
}

void ecrire(const QString &chemin, const QByteArray &octets)
{
    QFile fichier(chemin);
    exiger(fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size(),
           "le bac reçoit ses fichiers");
}

QString archiveDuBac(const QByteArray &octets)
{
    const QString chemin = QDir(dossierDuBac(QString())).filePath(QStringLiteral("archive"));
    ecrire(chemin, octets);
    return chemin;
}

// By the names' bytes, from the open folder: Qt's own paths would miss a name that is not UTF-8, and take
// one that begins with ':' for a resource.
void vider(const QString &dossier)
{
    const int fd = ::open(octetsDuNom(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    exiger(fd >= 0 && viderDossier(fd), "le bac se vide");
    ::close(fd);
}

QStringList contenu(const QString &dossier)
{
    // Without Hidden and System, a dot file or a broken link would go unnoticed. Sorting by name
    // lets callers compare two listings with ==.
    return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

void verifierErreur(const Erreur &erreur)
{
    const QString phrase = descriptionDe(static_cast<Echec>(erreur.numero()));
    exiger(phrase != descriptionDe(static_cast<Echec>(0)), "le numéro d'échec est au catalogue");
    exiger(erreur.description().startsWith(phrase), "la description commence par la phrase du catalogue");
}

void verifierSortie(const QString &sortie, bool reussie)
{
    static const QRegularExpression ecrits(
        QStringLiteral("^(Bouton\\d{1,3}_(normal|survol|clc)\\.bmp|ImageFond\\.jpg|Icone\\.ico|Musique\\.mp3|"
                       "FiltreTransparence\\.bmp)$"));
    int projets = 0;
    for (const QString &nom : contenu(sortie)) {
        const QFileInfo info(QDir(sortie).filePath(nom));
        // isFile follows links, so a link to a regular file would pass without the second test.
        exiger(info.isFile() && !info.isSymLink(), "la sortie ne reçoit que des fichiers");
        if (nom.endsWith(QStringLiteral(".kel")))
            ++projets;
        else
            exiger(ecrits.match(nom).hasMatch(), "la sortie ne reçoit que les fichiers du projet");
    }
    // A failed conversion may leave bitmaps behind, but no .kel file.
    exiger(projets == (reussie ? 1 : 0), "un projet écrit exactement quand la conversion réussit");
}
