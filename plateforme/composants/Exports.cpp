/*
 * Connects a library's registration entry points to the registry. Exceptions are turned into
 * catalogue numbers here, since the callers are extern "C" functions that return an int.
 */
#include "Exports.h"

#include "Registre.h"
#include "erreurs/Erreur.h"
#include "fichiers/NomsLocaux.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace Exports {

int inscrireModule(const QStringList &classes, const void *adresseDansModule)
{
    Dl_info info{};
    if (dladdr(adresseDansModule, &info) == 0 || !info.dli_fname)
        return static_cast<int>(Echec::BibliothequeIntrouvable);
    try {
        // The path is made absolute because Fabrique::creerObjet refuses any other kind.
        Registre::inscrire(classes, QFileInfo(nomDepuisOctets(info.dli_fname)).absoluteFilePath());
        return 0;
    } catch (...) {
        return erreurEnCours().numero();
    }
}

int desinscrireModule(const QStringList &classes)
{
    try {
        Registre::desinscrire(classes);
        return 0;
    } catch (...) {
        return erreurEnCours().numero();
    }
}

} // namespace Exports
