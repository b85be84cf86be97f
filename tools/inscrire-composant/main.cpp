/*
 * Loads each component library named on the command line and has it register or unregister itself.
 * One library is handled per call of traiter, which reports trouble by throwing; main catches
 * inside its loop, so a failure does not stop the libraries that follow. The exit code is 0 when
 * all went well, 1 when at least one library failed and 2 when the command line could not be used.
 */
#include "erreurs/Erreur.h"
#include "locale/TraductionQt.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QTextStream>

namespace {

using FonctionInscription = int (*)();

// Loads the library and calls its own registration entry point; throws Erreur on any failure.
void traiter(const QString &fichier, bool desinscrire)
{
    // An absolute path, so that a library of the current folder is found and registered by its full path.
    QLibrary bibliotheque(QFileInfo(fichier).absoluteFilePath());
    if (!bibliotheque.load())
        throw Erreur(Echec::BibliothequeIntrouvable, bibliotheque.errorString());
    const char *point = desinscrire ? "DllUnregisterServer" : "DllRegisterServer";
    // The cast is unchecked: the entry point must take no argument and return an int. A missing
    // symbol gives null, tested before the call.
    auto appeler = reinterpret_cast<FonctionInscription>(bibliotheque.resolve(point));
    if (!appeler)
        throw Erreur(Echec::PointEntreeIntrouvable,
                     QStringLiteral("%1 : %2").arg(QLatin1String(point), bibliotheque.fileName()));
    // Zero means success. Any other result is taken unchanged as the Echec number of the error
    // thrown.
    if (const int numero = appeler())
        throw Erreur(static_cast<Echec>(numero), bibliotheque.fileName());
}

void signaler(const Erreur &erreur)
{
    QTextStream(stderr) << erreur.enLigne() << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    traduireQtEnFrancais();

    QCommandLineParser analyse;
    analyse.setApplicationDescription(
        QStringLiteral("Inscrit des bibliothèques de composant dans le registre de l'utilisateur."));
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption desinscrire(
        QStringLiteral("desinscrire"),
        QStringLiteral("Désinscrit les bibliothèques au lieu de les inscrire."));
    analyse.addOption(aide);
    analyse.addOption(desinscrire);
    analyse.addPositionalArgument(QStringLiteral("BIBLIOTHEQUE"),
                                  QStringLiteral("Bibliothèque de composant (fichier .so)."),
                                  QStringLiteral("BIBLIOTHEQUE..."));

    const bool analysee = analyse.parse(QCoreApplication::arguments());
    // Looked at before the list of libraries, so that --help alone is not refused as an empty
    // call.
    if (analysee && analyse.isSet(aide))
        analyse.showHelp(0);
    const QStringList bibliotheques = analyse.positionalArguments();
    if (!analysee || bibliotheques.isEmpty()) {
        signaler(Erreur(Echec::AppelIncorrect,
                        analysee ? QStringLiteral("Aucune bibliothèque indiquée.") : analyse.errorText()));
        return 2;
    }

    // Goes from 0 to 1 and never back: with three libraries of which the second fails, the first
    // and third are still handled and the exit code is 1.
    int code = 0;
    for (const QString &fichier : bibliotheques) {
        try {
            traiter(fichier, analyse.isSet(desinscrire));
            QTextStream(stdout) << (analyse.isSet(desinscrire) ? QStringLiteral("Désinscrit : %1")
                                                               : QStringLiteral("Inscrit : %1"))
                                       .arg(fichier)
                                << Qt::endl;
        } catch (const Erreur &erreur) {
            signaler(erreur);
            code = 1;
        }
    }
    return code;
}
