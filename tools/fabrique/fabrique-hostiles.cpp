// fabrique-hostiles DOSSIER: writes into DOSSIER a few hostile archives named as menus (*.qmb), for the
// checks that run an installed program on them as a desktop would, without a line of C++ of their own.

#include "Hostiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>
#include <utility>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("Utilisation : fabrique-hostiles DOSSIER\n", stderr);
        return 2;
    }
    const QDir dossier(arguments.at(1));
    const std::pair<const char *, QByteArray> archives[] = {
        {"bombe.qmb", zipDeZeros(qint64(512) << 20)},
        {"profonde.qmb", zipProfond(16000)},
        {"couches.qmb", gzipEnCouches(30)},
        {"dossiers-absurdes.qmb", septZipDossiersAbsurdes()},
    };
    for (const auto &[nom, octets] : archives) {
        QSaveFile fichier(dossier.filePath(QString::fromLatin1(nom)));
        if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() ||
            !fichier.commit()) {
            std::fprintf(stderr, "fabrique-hostiles : %s : %s\n", qPrintable(fichier.fileName()),
                         qPrintable(fichier.errorString()));
            return 1;
        }
    }
    return 0;
}
