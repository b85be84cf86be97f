/*
 * Scans the arguments from left to right into one request: help or a mistake ends the scan at
 * once, while a version request lets it go on, so that either can still replace it.
 */
#include "Appel.h"

#include "erreurs/Catalogue.h"
#include "fichiers/NomsLocaux.h"

#include <optional>

Appel lireAppel(int argc, char *argv[])
{
    Appel appel;
    bool finOptions = false;
    // Unset differs from empty here, so an empty argument also counts as the one file.
    std::optional<QString> fichier;
    for (int i = 1; i < argc; ++i) {
        // By its bytes: a name that is not UTF-8 still names its file.
        const QString argument = nomDepuisOctets(argv[i]);
        if (!finOptions && argument == QStringLiteral("--")) {
            finOptions = true;
        } else if (!finOptions &&
                   (argument == QStringLiteral("-h") || argument == QStringLiteral("--help"))) {
            appel.quoi = Appel::Quoi::Aide;
            return appel;
        } else if (!finOptions &&
                   (argument == QStringLiteral("-V") || argument == QStringLiteral("--version"))) {
            appel.quoi = Appel::Quoi::Version;
        } else if (!finOptions && argument.size() > 1 && argument.startsWith(u'-')) {
            return {Appel::Quoi::Incorrect, {}, QStringLiteral("option inconnue : %1").arg(citer(argument))};
        } else if (fichier) {
            return {Appel::Quoi::Incorrect, {}, QStringLiteral("un seul menu à la fois")};
        } else {
            // A lone "-" lands here, as does "-h" once "--" has been passed.
            fichier = argument;
        }
    }
    appel.fichier = fichier.value_or(QString());
    return appel;
}
