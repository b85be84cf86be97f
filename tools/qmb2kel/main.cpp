// qmb2kel FICHIER.qmb DOSSIER, qmb2kel -o PARENT FICHIER.qmb..., qmb2kel --verifier FICHIER.qmb... or
// qmb2kel --apercu FICHIER.png FICHIER.qmb: converts .qmb menus into KEL projects, or looks at them,
// without a window and without any display.

#include "ApercuAChargement.h"
#include "Arret.h"
#include "CibleApercu.h"
#include "ConversionFichier.h"
#include "Lot.h"
#include "Version.h"
#include "erreurs/Erreur.h"
#include "locale/TraductionQt.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <optional>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int usageIncorrect(const QCommandLineParser &options, const QString &raison = {})
{
    if (!raison.isEmpty())
        std::fprintf(stderr, "%s\n\n", raison.toLocal8Bit().constData());
    std::fprintf(stderr, "%s\n", options.helpText().toLocal8Bit().constData());
    return 2;
}

// A whole number from minimum to maximum, or nothing.
std::optional<int> entier(const QString &texte, int minimum, int maximum)
{
    bool lu = false;
    const int valeur = texte.toInt(&lu);
    if (!lu || valeur < minimum || valeur > maximum)
        return std::nullopt;
    return valeur;
}

int colonnesTerminal()
{
    winsize taille = {};
    return ioctl(STDERR_FILENO, TIOCGWINSZ, &taille) == 0 && taille.ws_col > 0 ? taille.ws_col : 80;
}

int apercu(const QString &fichier, const QString &png, const Reglages &reglages)
{
    try {
        verifierCibleApercu(fichier, png, reglages.forcer);
        examinerFichier(fichier, reglages, [&](const Menu &menu, const QString &dossierTravail) {
            ecrireApercuParModule(dossierTravail, menu, reglages.facteurs, png);
        });
        return 0;
    } catch (const Interruption &) {
        throw;
    } catch (...) {
        std::fprintf(stderr, "%s\n", erreurEnCours().enLigne().toLocal8Bit().constData());
    }
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // No display, no platform plugin, no font and no Qt Gui but for --apercu's module: pictures are decoded
    // and drawn in memory. A preview of a picture without a resolution of its own then gets 96 dpi, as the
    // bitmaps' headers do, those Passerel writes on a screen of 96 dpi.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QCoreApplication application(argc, argv);
    traduireQtEnFrancais();
    QCoreApplication::setApplicationName(QStringLiteral("qmb2kel"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(Version::Majeure).arg(Version::Mineure).arg(Version::Revision));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(
        "Convertit des menus .qmb en projets KEL.\n"
        "\n"
        "  qmb2kel FICHIER.qmb DOSSIER\n"
        "      convertit FICHIER.qmb dans DOSSIER et écrit le chemin du projet.\n"
        "  qmb2kel -o PARENT FICHIER.qmb...\n"
        "      convertit chaque fichier dans PARENT/<son nom sans .qmb>/ puis, une fois tous les projets\n"
        "      sur le disque, écrit ligne par ligne, dans l'ordre des arguments, le chemin de chacun des\n"
        "      projets convertis. Avec -o, chaque argument est un menu. Un échec n'arrête pas les\n"
        "      suivants ; deux menus du même nom iraient dans le même dossier : le second est refusé.\n"
        "  qmb2kel --verifier FICHIER.qmb...\n"
        "      fait tout sauf écrire : une ligne par menu, « OK » ou l'erreur, puis un bilan.\n"
        "  qmb2kel --apercu FICHIER.png FICHIER.qmb\n"
        "      dessine le fond du menu avec le rectangle et le numéro de chaque bouton.\n"
        "\n"
        "Un dossier qui contient le projet d'un autre menu (un autre fichier .kel) est refusé, sauf\n"
        "avec -f. Une conversion qui échoue ou qu'un signal interrompt (Ctrl-C) retire ce qu'elle a\n"
        "ajouté ; les fichiers qui étaient là avant restent.\n"
        "\n"
        "Code de sortie : 0 si tout est converti (ou convertible), 1 si un fichier ne l'est pas, 2 si\n"
        "l'appel est incorrect ; interrompu, celui du signal (130 pour Ctrl-C)."));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption optionSortie(
        {QStringLiteral("o"), QStringLiteral("sortie"), QStringLiteral("output")},
        QStringLiteral("Le dossier parent des projets, créé s'il n'existe pas."), QStringLiteral("PARENT"));
    const QCommandLineOption optionForcer(
        {QStringLiteral("f"), QStringLiteral("forcer"), QStringLiteral("force")},
        QStringLiteral("Écrit aussi dans un dossier qui contient le projet d'un autre menu."));
    const QCommandLineOption optionSilence(
        {QStringLiteral("q"), QStringLiteral("silencieux"), QStringLiteral("quiet")},
        QStringLiteral("N'affiche sur la sortie d'erreur que les erreurs."));
    const QCommandLineOption optionTaches(
        {QStringLiteral("j"), QStringLiteral("taches"), QStringLiteral("jobs")},
        QStringLiteral("Le nombre de menus convertis à la fois (par défaut, celui des processeurs : %1).")
            .arg(QThread::idealThreadCount()),
        QStringLiteral("N"));
    const QCommandLineOption optionVerifier({QStringLiteral("verifier"), QStringLiteral("check")},
                                            QStringLiteral("Vérifie chaque menu sans rien écrire."));
    const QCommandLineOption optionApercu({QStringLiteral("apercu"), QStringLiteral("preview")},
                                          QStringLiteral("Dessine l'aperçu du menu dans ce fichier PNG."),
                                          QStringLiteral("FICHIER.png"));
    const QCommandLineOption optionPpp(
        QStringLiteral("ppp"),
        QStringLiteral("Les points par pouce de l'écran pour lequel le projet est fait (par défaut 96)."),
        QStringLiteral("N"), QStringLiteral("96"));
    options.addOptions(
        {optionSortie, optionForcer, optionSilence, optionTaches, optionVerifier, optionApercu, optionPpp});
    options.addPositionalArgument(
        QStringLiteral("FICHIER.qmb"),
        QStringLiteral("Le menu à convertir ; avec -o ou --verifier, un ou plusieurs."));
    options.addPositionalArgument(QStringLiteral("DOSSIER"),
                                  QStringLiteral("Sans -o : le dossier du projet, créé s'il n'existe pas."));
    // Parsed once by hand so that a bad call exits 2 like the others; process() then serves --help
    // and --version.
    if (!options.parse(QCoreApplication::arguments()))
        return usageIncorrect(options, options.errorText());
    options.process(application);
    const QStringList arguments = options.positionalArguments();

    const std::optional<int> ppp = entier(options.value(optionPpp), 1, 9600);
    if (!ppp)
        return usageIncorrect(options, QStringLiteral("--ppp attend un nombre entier de 1 à 9600."));
    const std::optional<int> taches = options.isSet(optionTaches)
                                          ? entier(options.value(optionTaches), 1, 1024)
                                          : std::max(1, QThread::idealThreadCount());
    if (!taches)
        return usageIncorrect(options, QStringLiteral("-j attend un nombre entier de 1 à 1024."));
    for (const QCommandLineOption *option : {&optionSortie, &optionApercu, &optionPpp, &optionTaches})
        if (options.values(*option).size() > 1 ||
            (options.isSet(*option) && options.value(*option).isEmpty()))
            return usageIncorrect(options);
    const float twips = static_cast<float>(1440.0 / *ppp);
    const Reglages reglages{{twips, twips}, options.isSet(optionForcer)};

    QTextStream sortie(stdout);
    QTextStream erreurs(stderr);
    // The locale's encoding, as paths are written on a terminal.
    sortie.setEncoding(QStringConverter::System);
    erreurs.setEncoding(QStringConverter::System);
    const bool terminal = isatty(STDERR_FILENO) == 1 && !options.isSet(optionSilence);

    Arret::installer();
    try {
        if (options.isSet(optionVerifier)) {
            if (arguments.isEmpty() || options.isSet(optionSortie) || options.isSet(optionApercu))
                return usageIncorrect(options);
            return verifierLot(arguments, reglages, *taches, sortie) ? 0 : 1;
        }
        if (options.isSet(optionApercu)) {
            if (arguments.size() != 1 || options.isSet(optionSortie))
                return usageIncorrect(options);
            return apercu(arguments.constFirst(), options.value(optionApercu), reglages);
        }
        if (options.isSet(optionSortie)) {
            if (arguments.isEmpty())
                return usageIncorrect(options);
            CompteRendu compteRendu(arguments, terminal, sortie, erreurs, colonnesTerminal());
            return convertirLot(arguments, options.value(optionSortie), reglages, *taches, compteRendu) ? 0
                                                                                                        : 1;
        }
        if (arguments.size() != 2)
            return usageIncorrect(options);
        CompteRendu compteRendu({arguments.at(0)}, terminal, sortie, erreurs, colonnesTerminal());
        return convertirUn(arguments.at(0), arguments.at(1), reglages, compteRendu) ? 0 : 1;
    } catch (const Interruption &interruption) {
        sortie.flush();
        erreurs.flush();
        Arret::terminer(interruption.signal());
    } catch (...) {
        // Whatever else fails, a thread the system refuses included, ends as a numbered message, never
        // in terminate.
        sortie.flush();
        erreurs.flush();
        std::fprintf(stderr, "%s\n", erreurEnCours().enLigne().toLocal8Bit().constData());
    }
    return 1;
}
