#include "AuxiliaireDecodage.h"

#include "CanalDecodage.h"
#include "ProtocoleDecodage.h"
#include "ServiceDecodage.h"
#include "confinement/Budget.h"
#include "confinement/Confinement.h"
#include "confinement/Sanitiseur.h"
#include "protocole/Trame.h"

#include <system_error>
#include <thread>
#include <unistd.h>

int executerAuxiliaireDecodage()
{
    if (const int statut = commencerAuxiliaire(VersionDecodage, std::uint16_t(GenreDecodage::Ouverture)))
        return statut;
    // A first thread sets up, once for the process, what libc installs at the first one (its cancellation
    // handler): the walls then need not allow it.
    try {
        std::thread([] {}).join();
    } catch (const std::system_error &) {
        // Refused now, refused later: each picture will say so.
    }
    try {
        confiner(RoleAuxiliaire::Decodage);
    } catch (const EchecConfinement &echec) {
        CanalDecodage canal;
        refuser(canal, 0, 0, RefusDecodage(GenreRefus::Interne, 0, echec.what()));
        return 4;
    }
    apresMurs();
    {
        ServiceDecodage service;
        while (service.traiter()) {
        }
        // The caller gone or done: threads still decoding are of no use to anyone.
        if (!SousSanitiseur)
            ::_exit(0);
    }
    return 0;
}
