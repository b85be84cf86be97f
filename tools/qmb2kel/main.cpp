// qmb2kel FICHIER.qmb DOSSIER, or qmb2kel -o PARENT FICHIER.qmb...: converts .qmb menus into KEL
// projects, without a window.

#include "ConversionFichier.h"
#include "Lot.h"
#include "Version.h"
#include "erreurs/Erreur.h"
#include "locale/TraductionQt.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

#include <unistd.h>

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
    std::fprintf(stderr, "%s\n", erreur.enLigne().toLocal8Bit().constData());
}

int usageIncorrect(const QCommandLineParser &options, const QString &raison = {})
{
    if (!raison.isEmpty())
        std::fprintf(stderr, "%s\n\n", raison.toLocal8Bit().constData());
    std::fprintf(stderr, "%s\n", options.helpText().toLocal8Bit().constData());
    return 2;
}

int convertirPlusieurs(const QStringList &fichiers, const QString &parent)
{
    QTextStream sortie(stdout);
    QTextStream erreurs(stderr);
    // Same bytes as the single form, which writes in the locale's encoding.
    sortie.setEncoding(QStringConverter::System);
    erreurs.setEncoding(QStringConverter::System);
    CompteRendu compteRendu(isatty(STDERR_FILENO) == 1, sortie, erreurs);
    return convertirLot(fichiers, parent, compteRendu) ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    choisirPlateforme();
    QGuiApplication application(argc, argv);
    traduireQtEnFrancais();
    QGuiApplication::setApplicationName(QStringLiteral("qmb2kel"));
    QGuiApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(Version::Majeure).arg(Version::Mineure).arg(Version::Revision));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(
        "Convertit des menus .qmb en projets KEL.\n"
        "\n"
        "  qmb2kel FICHIER.qmb DOSSIER\n"
        "      convertit FICHIER.qmb dans DOSSIER et écrit le chemin du projet.\n"
        "  qmb2kel -o PARENT FICHIER.qmb...\n"
        "      convertit chaque fichier dans PARENT/<son nom sans .qmb>/ et écrit, ligne par ligne,\n"
        "      le chemin de chaque projet converti. Avec -o, chaque argument est un menu. Un échec\n"
        "      n'arrête pas les suivants ; deux menus du même nom iraient dans le même dossier :\n"
        "      le second est refusé.\n"
        "\n"
        "Code de sortie : 0 si tout est converti, 1 si un fichier ne l'est pas, 2 si l'appel est\n"
        "incorrect."));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption optionSortie(
        {QStringLiteral("o"), QStringLiteral("sortie")},
        QStringLiteral("Le dossier parent des projets, créé s'il n'existe pas."), QStringLiteral("PARENT"));
    options.addOption(optionSortie);
    options.addPositionalArgument(QStringLiteral("FICHIER.qmb"),
                                  QStringLiteral("Le menu à convertir ; avec -o, un ou plusieurs."));
    options.addPositionalArgument(QStringLiteral("DOSSIER"),
                                  QStringLiteral("Sans -o : le dossier du projet, créé s'il n'existe pas."));
    // Parsed once by hand so that a bad call exits 2 like the others; process() then serves --help
    // and --version.
    if (!options.parse(QCoreApplication::arguments()))
        return usageIncorrect(options, options.errorText());
    options.process(application);
    const QStringList arguments = options.positionalArguments();
    // Whatever fails, a thread the system refuses included, ends as a numbered message, never in terminate.
    try {
        if (options.isSet(optionSortie)) {
            const QStringList parents = options.values(optionSortie);
            if (parents.size() != 1 || parents.constFirst().isEmpty() || arguments.isEmpty())
                return usageIncorrect(options);
            return convertirPlusieurs(arguments, parents.constFirst());
        }
        if (arguments.size() != 2)
            return usageIncorrect(options);
        std::printf("%s\n", convertirFichier(arguments.at(0), arguments.at(1)).toLocal8Bit().constData());
        return 0;
    } catch (...) {
        afficher(erreurEnCours());
    }
    return 1;
}
