#pragma once

#include "Export.h"
#include "Ref.h"

#include <QString>

// Creation of component objects by class identity. The library registered for the class is loaded on
// first use and stays loaded. Every way creation can fail throws an Erreur with a catalogue number.
namespace Fabrique {

// A new object of the class, as a pointer to the interface whose identity is given.
PLATEFORME_EXPORT void *creerObjet(const QString &classe, const char *interface);

// Interface names its own identity as a static member Identite.
template <class Interface> Ref<Interface> creer(const QString &classe)
{
    return Ref<Interface>(static_cast<Interface *>(creerObjet(classe, Interface::Identite)));
}

} // namespace Fabrique
