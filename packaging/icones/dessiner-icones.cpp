// dessiner-icones DOSSIER: writes the program's icon and the .qmb files' icon into DOSSIER/hicolor/, at
// the sizes desktops ask for, drawn from the same drawings as the window's icons.

#include "Icones.h"

#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage : dessiner-icones DOSSIER\n");
        return 2;
    }
    const QString racine = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor");
    for (const int taille : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dossier = QStringLiteral("%1/%2x%2/").arg(racine).arg(taille);
        const bool ecrits =
            QDir().mkpath(dossier + QStringLiteral("apps")) &&
            QDir().mkpath(dossier + QStringLiteral("mimetypes")) &&
            Icones::programmeEnTaille(taille).save(dossier +
                                                   QStringLiteral("apps/fr.passerel.Passerel.png")) &&
            Icones::menuQmbEnTaille(taille).save(dossier + QStringLiteral("mimetypes/application-x-qmb.png"));
        if (!ecrits) {
            std::fprintf(stderr, "Impossible d'écrire les icônes dans %s\n", qPrintable(dossier));
            return 1;
        }
    }
    return 0;
}
