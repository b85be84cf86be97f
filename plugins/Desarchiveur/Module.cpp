// The entry points that make this library the component serving CLSID_Desarchiveur.

#include "Desarchiveur.h"
#include "composants/Exports.h"

#include <cstring>

namespace {

void *creerObjet(const char *classe, const char *interface)
{
    if (std::strcmp(classe, CLSID_Desarchiveur) != 0 || std::strcmp(interface, _Desarchiveur::Identite) != 0)
        return nullptr;
    return static_cast<_Desarchiveur *>(new Desarchiveur);
}

} // namespace

COMPOSANT_EXPORTS(QStringList{QString::fromLatin1(CLSID_Desarchiveur)}, creerObjet, compteurDesarchiveurs())
