#pragma once

#include "Composant.h"
#include "Export.h"
#include "erreurs/Erreur.h"

#include <QStringList>

// The four entry points that make a shared library a component. A library declares the classes it
// serves and how it makes their objects with COMPOSANT_EXPORTS; the registration helpers find the
// library's own path and write it into the registry.

using FonctionObtenirObjet = int (*)(const char *classe, const char *interface, void **objet);

namespace Exports {

// 0 on success, else the catalogue number of the failure.
PLATEFORME_EXPORT int inscrireModule(const QStringList &classes, const void *adresseDansModule);
PLATEFORME_EXPORT int desinscrireModule(const QStringList &classes);

} // namespace Exports

// CLASSES: a QStringList of class identities. CREER: void *(const char *classe, const char *interface),
// a new object as the asked interface or nullptr; it is never handed a null identity. COMPTEUR: the library's
// CompteurObjets. No exception leaves an entry point: a failure is returned as its catalogue number.
#define COMPOSANT_EXPORTS(CLASSES, CREER, COMPTEUR)                                                          \
    namespace {                                                                                              \
    const char ancreDuModule = 0;                                                                            \
    }                                                                                                        \
    extern "C" PLATEFORME_EXPORT int DllRegisterServer()                                                     \
    {                                                                                                        \
        return Exports::inscrireModule(CLASSES, &ancreDuModule);                                             \
    }                                                                                                        \
    extern "C" PLATEFORME_EXPORT int DllUnregisterServer()                                                   \
    {                                                                                                        \
        return Exports::desinscrireModule(CLASSES);                                                          \
    }                                                                                                        \
    extern "C" PLATEFORME_EXPORT int DllGetClassObject(const char *classe, const char *interface,            \
                                                       void **objet)                                         \
    {                                                                                                        \
        if (!objet)                                                                                          \
            return static_cast<int>(Echec::AppelIncorrect);                                                  \
        *objet = nullptr;                                                                                    \
        if (!classe || !interface)                                                                           \
            return 1;                                                                                        \
        try {                                                                                                \
            *objet = CREER(classe, interface);                                                               \
        } catch (...) {                                                                                      \
            *objet = nullptr;                                                                                \
            return erreurEnCours().numero();                                                                 \
        }                                                                                                    \
        return *objet ? 0 : 1;                                                                               \
    }                                                                                                        \
    extern "C" PLATEFORME_EXPORT int DllCanUnloadNow()                                                       \
    {                                                                                                        \
        return COMPTEUR.aucun() ? 0 : 1;                                                                     \
    }
