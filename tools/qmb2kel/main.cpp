// qmb2kel FICHIER.qmb DOSSIER: converts a .qmb menu into a KEL project, without a window.

#include "ConversionFichier.h"
#include "Version.h"
#include "erreurs/Erreur.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Pictures need a GUI application, not a display: without one, draw off screen.
void choisirPlateforme()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void afficher(const Erreur &erreur)
{
    std::fprintf(stderr, "Erreur n°%d : %s\n", erreur.numero(),
                 erreur.description().toLocal8Bit().constData());
}

} // namespace

int main(int argc, char *argv[])
{
    choisirPlateforme();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("qmb2kel"));
    QGuiApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(Version::Majeure).arg(Version::Mineure).arg(Version::Revision));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Convertit un menu .qmb en projet KEL."));
    options.addHelpOption();
    options.addVersionOption();
    options.addPositionalArgument(QStringLiteral("FICHIER.qmb"), QStringLiteral("Le menu à convertir."));
    options.addPositionalArgument(QStringLiteral("DOSSIER"),
                                  QStringLiteral("Le dossier du projet, créé s'il n'existe pas."));
    options.process(application);
    const QStringList arguments = options.positionalArguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "%s\n", qPrintable(options.helpText()));
        return 2;
    }

    try {
        std::printf("%s\n", convertirFichier(arguments.at(0), arguments.at(1)).toLocal8Bit().constData());
        return 0;
    } catch (const Erreur &erreur) {
        afficher(erreur);
    } catch (const std::bad_alloc &) {
        afficher(Erreur(Echec::MemoireInsuffisante));
    }
    return 1;
}
