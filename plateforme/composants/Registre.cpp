/*
 * Keeps the map from class identity to library path in ini files, and looks classes up in it.
 * Changes touch the user's file alone: it is read whole, edited as a list in memory, then written
 * back whole. Lookups go through the configuration folders in order and fall back on the registry
 * beside the private libraries, whose entries are file names rather than paths.
 */
#include "Registre.h"

#include "auxiliaires/Auxiliaire.h"
#include "erreurs/CausesSysteme.h"
#include "erreurs/Erreur.h"
#include "fichiers/EcritureAtomique.h"
#include "fichiers/NomsLocaux.h"
#include "parametres/DossiersConfiguration.h"
#include "parametres/FichierIni.h"

#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace {

const QString Section = QStringLiteral("Classes");
const QString NomFichier = QStringLiteral("passerel/composants.ini");
const QString NomRegistreInstalle = QStringLiteral("composants.ini");

using Inscriptions = QList<std::pair<QString, QString>>;

Inscriptions lireInscriptions()
{
    const FichierIni ini = FichierIni::lire(Registre::cheminFichier());
    Inscriptions inscriptions;
    for (const QString &classe : ini.cles(Section))
        inscriptions.append({classe, ini.valeur(Section, classe)});
    return inscriptions;
}

// The folder and its missing parents, each refusal told with its cause.
void creerDossiers(const QString &dossier)
{
    if (estDossier(dossier))
        return;
    // Parents are made first, by recursion, which stops at a folder that exists or at one that is
    // its own parent, as "/" is.
    const QString parent = QFileInfo(dossier).path();
    if (parent != dossier)
        creerDossiers(parent);
    if (::mkdir(octetsDuNom(dossier).constData(), 0777) == 0)
        return;
    const int cause = errno;
    // Another process may have created the folder between the test above and mkdir: that is a
    // success.
    if (cause == EEXIST && estDossier(dossier))
        return;
    // A file where the folder goes is told as such, not as a name already taken.
    throw erreurSysteme(cause == EEXIST ? ENOTDIR : cause, QStringLiteral("En créant le dossier"), dossier);
}

// Replaces the file with this one section, so whatever else it held is not carried over.
void ecrireInscriptions(const Inscriptions &inscriptions)
{
    QByteArray contenu = "[" + Section.toUtf8() + "]\n";
    for (const auto &[classe, bibliotheque] : inscriptions)
        contenu += classe.toUtf8() + '=' + bibliotheque.toUtf8() + '\n';
    const QString chemin = Registre::cheminFichier();
    creerDossiers(QFileInfo(chemin).path());
    ecrireAtomiquement(chemin, contenu);
}

} // namespace

namespace Registre {

QString cheminFichier()
{
    return DossiersConfiguration::utilisateur() + QLatin1Char('/') + NomFichier;
}

void inscrire(const QStringList &classes, const QString &bibliotheque)
{
    Inscriptions inscriptions = lireInscriptions();
    for (const QString &classe : classes) {
        // Removing the old entry first keeps a single line per class, even when `classes` names
        // one twice.
        inscriptions.removeIf([&](const auto &i) { return i.first == classe; });
        inscriptions.append({classe, bibliotheque});
    }
    ecrireInscriptions(inscriptions);
}

void desinscrire(const QStringList &classes)
{
    Inscriptions inscriptions = lireInscriptions();
    // Classes that were not registered are passed over without error.
    inscriptions.removeIf([&](const auto &i) { return classes.contains(i.first); });
    ecrireInscriptions(inscriptions);
}

QString bibliothequeDe(const QString &classe)
{
    // The user's file first, then the system's in $XDG_CONFIG_DIRS order.
    for (const QString &dossier : DossiersConfiguration::lecture()) {
        const FichierIni ini = FichierIni::lire(dossier + QLatin1Char('/') + NomFichier);
        // The presence of the key decides, not its value: an entry left empty still ends the
        // search and hides those of later folders.
        if (ini.cles(Section).contains(classe))
            return ini.valeur(Section, classe);
    }
    return bibliothequeInstallee(QFileInfo(cheminAuxiliaire(NomRegistreInstalle)).path(), classe);
}

QString bibliothequeInstallee(const QString &dossier, const QString &classe)
{
    // With an empty folder, the path built below would start at the root of the file system.
    if (dossier.isEmpty())
        return {};
    const QString nom = FichierIni::lire(dossier + u'/' + NomRegistreInstalle).valeur(Section, classe);
    // For the folder /opt/p, "libx.so" gives /opt/p/libx.so, while "../libx.so" gives an empty
    // text, as does a class with no entry.
    if (nom.isEmpty() || nom.contains(u'/') || nom == QStringLiteral(".") || nom == QStringLiteral(".."))
        return {};
    return dossier + u'/' + nom;
}

} // namespace Registre
