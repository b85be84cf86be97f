// convertir-par-composant FICHIER.qmb DOSSIER: converts through the component service alone, as Passerel
// does. Run against an installation (convertir-installe.sh), it shows that the registry beside the
// installed libraries and those libraries serve a user who registered nothing.

#include "Essai.h"
#include "composants/Fabrique.h"
#include "erreurs/Erreur.h"
#include "lib_tKEL.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Usage : convertir-par-composant FICHIER.qmb DOSSIER\n");
        return 2;
    }
    // A box would wait for a user: its text goes to standard error instead.
    BoiteEnregistree boites;
    QString qmb = QString::fromLocal8Bit(argv[1]);
    QString dossier = QString::fromLocal8Bit(argv[2]);
    try {
        const Ref<_tKEL> kel = Fabrique::creer<_tKEL>(QString::fromLatin1(CLSID_tKEL));
        const QString projet = kel->Convergo(qmb, dossier);
        for (const DemandeMessage &demande : boites.demandes)
            std::fprintf(stderr, "%s : %s\n", qPrintable(demande.titre), qPrintable(demande.texte));
        if (projet.isEmpty())
            return 1;
        std::printf("%s\n", qPrintable(projet));
        return 0;
    } catch (const Erreur &erreur) {
        std::fprintf(stderr, "%s\n", qPrintable(erreur.enLigne()));
        return 1;
    }
}
