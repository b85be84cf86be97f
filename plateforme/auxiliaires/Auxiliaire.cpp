/*
 * Builds paths from the real folder of the loaded library, found by asking dladdr about a function
 * compiled into it. Both public functions return an empty text when that folder is unknown, rather
 * than a path relative to the current folder.
 */
#include "Auxiliaire.h"

#include "fichiers/NomsLocaux.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// An address inside this library, for dladdr.
void repere() {}

QString dossierDesBibliotheques()
{
    Dl_info info = {};
    if (::dladdr(reinterpret_cast<void *>(&repere), &info) == 0 || !info.dli_fname)
        return {};
    // canonicalPath follows symbolic links, so a linked library leads to the folder it really lies
    // in.
    return QFileInfo(nomDepuisOctets(info.dli_fname)).canonicalPath();
}

} // namespace

QString cheminAuxiliaire(const QString &nom)
{
    const QString dossier = dossierDesBibliotheques();
    return dossier.isEmpty() ? QString() : dossier + u'/' + nom;
}

QString cheminProgrammeAuxiliaire(const QString &nom)
{
    const QString dossier = dossierDesBibliotheques();
    if (dossier.isEmpty())
        return {};
    return QDir::cleanPath(dossier + QStringLiteral("/" VERS_PROGRAMMES_AUXILIAIRES "/") + nom);
}
