// The preview as a module of its own, loaded only by `qmb2kel --apercu` and `--vignette`: drawing needs Qt
// Gui, which no conversion needs and which would cost every run of qmb2kel its loading time.

#include "Apercu.h"

extern "C" Q_DECL_EXPORT void qmb2kel_dessinerApercu(const QString &dossierTravail, const Menu &menu,
                                                     const FacteursEcran &facteurs, int taille, bool cadres,
                                                     QByteArray &png)
{
    png = pngApercu(dossierTravail, menu, facteurs, taille, cadres);
}
