// Passerel: picks a .qmb menu and converts it into a KEL project, through the Convergo component.

#include "Form1.h"
#include "Icones.h"
#include "locale/TraductionQt.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    traduireQtEnFrancais();
    QApplication::setApplicationName(QStringLiteral("passerel"));
    QApplication::setApplicationVersion(QStringLiteral(PASSEREL_VERSION));
    // Lets the desktop tie the window to its entry: name and icon in the task bar, under Wayland too.
    QApplication::setDesktopFileName(QStringLiteral("fr.passerel.Passerel"));
    QApplication::setWindowIcon(QPixmap::fromImage(Icones::programme()));

    QCommandLineParser options;
    options.setApplicationDescription(Form1::Titre);
    options.addHelpOption();
    options.addVersionOption();
    options.addPositionalArgument(QStringLiteral("FICHIER.qmb"),
                                  QStringLiteral("Le menu à convertir, déjà choisi à l'ouverture."),
                                  QStringLiteral("[FICHIER.qmb]"));
    options.process(application);

    Form1 fenetre;
    // A file manager's "open with" gives the file on the command line.
    if (const QStringList fichiers = options.positionalArguments(); !fichiers.isEmpty())
        fenetre.proposerFichier(fichiers.first());
    fenetre.exec();
    return 0;
}
