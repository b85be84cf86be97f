#include "ReglagesKEL.h"

#include "parametres/FichierIni.h"

#include <QStandardPaths>

QString lireCheminKEL()
{
    const FichierIni ini = FichierIni::lire(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/KEL.ini"));
    const QString section = QStringLiteral("General");
    return ini.valeur(section, QStringLiteral("Chemin")) + ini.valeur(section, QStringLiteral("NomExe"));
}
