#pragma once

#include "ServiceConversion.h"
#include "fichiers/DossierTenu.h"
#include "temporaire/DossierDeLaSeconde.h"

#include <functional>

// The workspace of the conversion library: a folder of the user's temporary folder named by the second
// of the day at which the call starts. Two calls in the same second collide, and the second one fails
// rather than share the folder. The folder is held and marked while the call runs, and taken back by a
// later call when its run was killed; a folder of the user's that bears such a name is never touched.
class RepTravail : public EspaceTravail
{
public:
    using Horloge = std::function<int()>;

    explicit RepTravail(Horloge horloge = DossierDeLaSeconde::secondesDepuisMinuit)
        : m_horloge(std::move(horloge))
    {
    }

    QString creer() override;
    // Removes the folder with all it holds, however deep, links as names; failures are ignored.
    void vider() override;

private:
    Horloge m_horloge;
    DossierTenu m_dossier;
};
