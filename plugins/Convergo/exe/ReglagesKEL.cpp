/*
 * Joins two values of KEL.ini with nothing between them, so Chemin has to carry its own final "/".
 */
#include "ReglagesKEL.h"

#include "parametres/DossiersConfiguration.h"
#include "parametres/FichierIni.h"

QString lireCheminKEL()
{
    const FichierIni ini =
        FichierIni::lire(DossiersConfiguration::utilisateur() + QStringLiteral("/KEL.ini"));
    const QString section = QStringLiteral("General");
    return ini.valeur(section, QStringLiteral("Chemin")) + ini.valeur(section, QStringLiteral("NomExe"));
}
