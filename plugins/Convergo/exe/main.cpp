// Passerel: picks a .qmb menu and converts it into a KEL project, through the Convergo component.

#include "Appel.h"
#include "FinSurSignal.h"
#include "Form1.h"
#include "Icones.h"
#include "locale/TraductionQt.h"
#include "signaux/SignauxFin.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

namespace {

const char Aide[] = "Utilisation : passerel [OPTION]... [FICHIER.qmb]\n"
                    "Convertit un menu .qmb en projet KEL, dans une fenêtre.\n"
                    "\n"
                    "FICHIER.qmb, s'il est donné, est le menu déjà choisi à l'ouverture.\n"
                    "\n"
                    "Options :\n"
                    "  -h, --help     affiche cette aide et quitte\n"
                    "  -V, --version  affiche la version et quitte\n"
                    "\n"
                    "Code de sortie :\n"
                    "  0    la fenêtre a été fermée, ou l'aide ou la version affichée\n"
                    "  2    l'appel est incorrect\n"
                    "\n"
                    "La commande qmb2kel(1) convertit sans fenêtre.\n";

} // namespace

int main(int argc, char *argv[])
{
    const Appel appel = lireAppel(argc, argv);
    switch (appel.quoi) {
    case Appel::Quoi::Aide:
        std::fputs(Aide, stdout);
        return 0;
    case Appel::Quoi::Version:
        std::puts("passerel " PASSEREL_VERSION);
        return 0;
    case Appel::Quoi::Incorrect:
        std::fprintf(stderr, "passerel : %s\nSaisissez « passerel --help » pour plus d'informations.\n",
                     appel.raison.toLocal8Bit().constData());
        return 2;
    case Appel::Quoi::Fenetre:
        break;
    }

    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("passerel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PASSEREL_VERSION));
    traduireQtEnFrancais();
    // Lets the desktop tie the window to its entry: name and icon in the task bar, under Wayland too.
    QApplication::setDesktopFileName(QStringLiteral("fr.passerel.Passerel"));
    QApplication::setWindowIcon(QPixmap::fromImage(Icones::programme()));

    Passerel::Form1 fenetre;
    // A file manager's "open with" gives the file on the command line.
    if (!appel.fichier.isEmpty())
        fenetre.proposerFichier(appel.fichier);
    if (const int signal = executerJusquALaFin(fenetre))
        SignauxFin::terminer(signal);
    return 0;
}
