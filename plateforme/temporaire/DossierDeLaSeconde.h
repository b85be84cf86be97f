#pragma once

#include "Export.h"

#include <QByteArrayView>
#include <QString>

// Folders of the user's temporary folder (temporaire/DossierTemporaire) named by the second of the day at
// which they are asked for: two asked in the same second have the same name.
namespace DossierDeLaSeconde {
// Seconds since local midnight, 0 to 86399.
PLATEFORME_EXPORT int secondesDepuisMinuit();
// The temporary folder `temporaire` (dossierTemporaire), "/", the second in decimal, suffixe, "/".
PLATEFORME_EXPORT QString chemin(const QString &temporaire, int seconde, const QString &suffixe = {});
// Whether `nom` is the last component of a chemin() without suffix.
PLATEFORME_EXPORT bool estUnNom(QByteArrayView nom);
} // namespace DossierDeLaSeconde
