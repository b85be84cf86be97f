// The preview as a module of its own, loaded only by `qmb2kel --apercu`: drawing needs Qt Gui, which no
// conversion needs and which would cost every run of qmb2kel its loading time.

#include "Apercu.h"

extern "C" Q_DECL_EXPORT void qmb2kel_ecrireApercu(const QString &dossierTravail, const Menu &menu,
                                                   const FacteursEcran &facteurs, const QString &fichierPng,
                                                   int taille)
{
    ecrireApercu(dossierTravail, menu, facteurs, fichierPng, taille);
}
