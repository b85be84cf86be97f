/*
 * Creates a tKEL when both the class and interface texts match, and returns null otherwise.
 */
#include "composants/Exports.h"
#include "tKEL.h"

#include <cstring>

namespace {

CompteurObjets compteur;

void *creerObjet(const char *classe, const char *interface)
{
    if (std::strcmp(classe, CLSID_tKEL) != 0 || std::strcmp(interface, _tKEL::Identite) != 0)
        return nullptr;
    // Cast before it becomes void *: the address must be that of the _tKEL base, since void *
    // loses the type needed to adjust it later.
    return static_cast<_tKEL *>(new tKEL(compteur));
}

} // namespace

COMPOSANT_EXPORTS(QStringList{QString::fromLatin1(CLSID_tKEL)}, creerObjet, compteur)
