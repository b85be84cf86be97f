// Passerel: picks a .qmb menu and converts it into a KEL project, through the Convergo component.

#include "Form1.h"
#include "Icones.h"
#include "locale/TraductionQt.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Name, version and translation: what --help and --version need, with or without a window system.
void preparer()
{
    QCoreApplication::setApplicationName(QStringLiteral("passerel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PASSEREL_VERSION));
    traduireQtEnFrancais();
}

} // namespace

int main(int argc, char *argv[])
{
    QCommandLineParser options;
    options.setApplicationDescription(Passerel::Form1::Titre);
    const QCommandLineOption aide = options.addHelpOption();
    const QCommandLineOption version = options.addVersionOption();
    options.addPositionalArgument(QStringLiteral("FICHIER.qmb"),
                                  QStringLiteral("Le menu à convertir, déjà choisi à l'ouverture."),
                                  QStringLiteral("[FICHIER.qmb]"));

    // --help and --version are answered before the window system is reached: over SSH or on a console
    // there is none, and Qt would stop at once.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (options.parse(arguments) && (options.isSet(aide) || options.isSet(version))) {
        QCoreApplication sansFenetre(argc, argv);
        preparer();
        options.process(sansFenetre);
    }

    QApplication application(argc, argv);
    preparer();
    // Lets the desktop tie the window to its entry: name and icon in the task bar, under Wayland too.
    QApplication::setDesktopFileName(QStringLiteral("fr.passerel.Passerel"));
    QApplication::setWindowIcon(QPixmap::fromImage(Icones::programme()));
    options.process(application);

    Passerel::Form1 fenetre;
    // A file manager's "open with" gives the file on the command line.
    if (const QStringList fichiers = options.positionalArguments(); !fichiers.isEmpty())
        fenetre.proposerFichier(fichiers.first());
    fenetre.exec();
    return 0;
}
