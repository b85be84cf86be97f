/*
 * Turns a command line into one ZIP menu archive on disk, then prints the archive's absolute path.
 * The options are read into a Commande, its description goes to fabriquerMenu, the entries that
 * come back are packed by fabriquerArchive, and the bytes are saved in a single write. The two
 * error helpers end the process, so code placed after a check can rely on the value having passed
 * it. The exit code is 2 for a refused command line, 1 when the file cannot be written and 0
 * otherwise.
 */
#include "Archive.h"
#include "Menu.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>
#include <limits>

// fabrique-menu: writes a .qmb menu drawn by our own code, for the sample and for trying the converter on
// menus of any size.

namespace {

// What lire hands to main: the menu to make, and the output path as it was typed, relative or not.
// It is made absolute only when it is printed.
struct Commande
{
    DescriptionMenu description;
    QString sortie;
};

[[noreturn]] void echouer(const QString &message, int code)
{
    std::fprintf(stderr, "fabrique-menu : %s\n", qPrintable(message));
    std::exit(code);
}

[[noreturn]] void refuser(const QString &message)
{
    echouer(message + QStringLiteral(" (voir --help)"), 2);
}

// Both bounds are inclusive. toLongLong clears `valide` for an empty text, for trailing letters
// and for a number beyond 64 bits, so "12px" is refused just as a value out of range is. Callers
// rely on the bounds to make their int(...) casts lossless: a new maximum above the range of int
// would break that.
qint64 entier(const QString &texte, const QString &quoi, qint64 minimum, qint64 maximum)
{
    bool valide = false;
    const qint64 valeur = texte.toLongLong(&valide);
    if (!valide || valeur < minimum || valeur > maximum)
        refuser(QStringLiteral("%1 : « %2 » n'est pas un entier de %3 à %4")
                    .arg(quoi, texte)
                    .arg(minimum)
                    .arg(maximum));
    return valeur;
}

// Digits, one x or X, digits, and nothing around them: "800X600" gives 800 by 600, while "800",
// "-800x600" and "800 x 600" are refused. The pattern only settles the form; the ranges are left
// to entier, which also catches a run of digits too long for 64 bits.
QSize taille(const QString &texte)
{
    static const QRegularExpression forme(QStringLiteral("^(\\d+)[xX](\\d+)$"));
    const QRegularExpressionMatch morceaux = forme.match(texte);
    if (!morceaux.hasMatch())
        refuser(QStringLiteral("--taille : « %1 » n'est pas de la forme LARGEURxHAUTEUR").arg(texte));
    // The width is checked first, so "10x10" is refused for its width and the height is not looked
    // at.
    const int largeur = int(entier(morceaux.captured(1), QStringLiteral("--taille, largeur"), 64, 8000));
    return {largeur, int(entier(morceaux.captured(2), QStringLiteral("--taille, hauteur"), 48, 6000))};
}

Commande lire(const QStringList &arguments)
{
    QCommandLineParser analyseur;
    analyseur.setApplicationDescription(
        QStringLiteral("Fabrique un menu .qmb dessiné par notre propre code : Btn.ini, les trois images\n"
                       "d'état (normal, survol, clic) et, au choix, icône, filtre et musique factice."));
    // Declared by hand under three names, so the parser attaches no action to it: isSet(aide) has
    // to be tested after parsing.
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("aide")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption titre(QStringLiteral("titre"), QStringLiteral("Titre du menu (défaut : Menu)."),
                                   QStringLiteral("TEXTE"), QStringLiteral("Menu"));
    const QCommandLineOption auteur(QStringLiteral("auteur"), QStringLiteral("Auteur du menu."),
                                    QStringLiteral("TEXTE"));
    const QCommandLineOption mail(QStringLiteral("mail"), QStringLiteral("Adresse électronique de l'auteur."),
                                  QStringLiteral("ADRESSE"));
    const QCommandLineOption page(QStringLiteral("page"), QStringLiteral("Page web de l'auteur."),
                                  QStringLiteral("ADRESSE"));
    // Defaults are given as text and go through the same conversion and range checks as typed
    // values, so a new default must lie within the range of its option.
    const QCommandLineOption boutons(QStringLiteral("boutons"),
                                     QStringLiteral("Nombre de boutons, de 1 à 101 (défaut : 3)."),
                                     QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption dimensions(
        QStringLiteral("taille"),
        QStringLiteral("Taille des images, de 64x48 à 8000x6000 (défaut : 640x480)."), QStringLiteral("LxH"),
        QStringLiteral("640x480"));
    const QCommandLineOption sansIcone(QStringLiteral("sans-icone"), QStringLiteral("Pas de Icon.ico."));
    const QCommandLineOption sansFiltre(QStringLiteral("sans-filtre"), QStringLiteral("Pas de Filter.bmp."));
    const QCommandLineOption musique(
        QStringLiteral("musique"),
        QStringLiteral("Taille de Music.mp3 en octets, 0 pour aucun (défaut : 4096)."),
        QStringLiteral("OCTETS"), QStringLiteral("4096"));
    // No default value here: when the option is absent, the field keeps whatever DescriptionMenu
    // starts with.
    const QCommandLineOption couverture(
        QStringLiteral("couverture"),
        QStringLiteral("Part de l'image couverte par les boutons, en pour cent, de 1 à 100 (défaut : les\n"
                       "boutons remplissent leur case)."),
        QStringLiteral("P"));
    analyseur.addOptions(
        {aide, titre, auteur, mail, page, boutons, dimensions, sansIcone, sansFiltre, musique, couverture});
    analyseur.addPositionalArgument(QStringLiteral("SORTIE.qmb"), QStringLiteral("Fichier menu à écrire."));

    // parse() only reports a failure, where process() would print its own message and exit by
    // itself. This keeps the program's wording and its exit code 2.
    if (!analyseur.parse(arguments))
        refuser(QStringLiteral("ligne de commande invalide (%1)").arg(analyseur.errorText()));
    // Tested before the count of output files, so that --help alone is enough. showHelp does not
    // return: it ends the process with code 0.
    if (analyseur.isSet(aide))
        analyseur.showHelp(0);
    const QStringList positionnels = analyseur.positionalArguments();
    // Neither none nor several: with two names, nothing would tell which one is meant.
    if (positionnels.size() != 1)
        refuser(QStringLiteral("il faut un seul fichier de sortie"));

    Commande commande;
    commande.sortie = positionnels.constFirst();
    DescriptionMenu &description = commande.description;
    description.titre = analyseur.value(titre);
    description.auteur = analyseur.value(auteur);
    description.mail = analyseur.value(mail);
    description.page = analyseur.value(page);
    description.boutons = int(entier(analyseur.value(boutons), QStringLiteral("--boutons"), 1, 101));
    description.taille = taille(analyseur.value(dimensions));
    if (analyseur.isSet(couverture))
        description.couverture =
            int(entier(analyseur.value(couverture), QStringLiteral("--couverture"), 1, 100));
    description.icone = !analyseur.isSet(sansIcone);
    description.filtre = !analyseur.isSet(sansFiltre);
    // A stand-in held in memory: up to 2 GiB is plenty, and stays clear of ZIP's 4 GiB limit.
    description.tailleMusique =
        entier(analyseur.value(musique), QStringLiteral("--musique"), 0, std::numeric_limits<int>::max());
    return commande;
}

// QSaveFile writes to a temporary file, and commit() puts it in place of the target, so a failed
// write leaves an earlier file of that name as it was. The three conditions run in order: commit()
// is reached only when the file opened and every byte was taken, a short write counting as a
// failure.
void ecrire(const QString &chemin, const QByteArray &contenu)
{
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size() || !fichier.commit())
        echouer(QStringLiteral("impossible d'écrire %1 : %2").arg(chemin, fichier.errorString()), 1);
}

} // namespace

int main(int argc, char *argv[])
{
    // The labels need the fonts of a QGuiApplication, never a screen: offscreen keeps the build free of
    // any display, unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this object is built, so the variable has to be set before it.
    // The object must also exist before arguments() is called.
    QGuiApplication application(argc, argv);

    const Commande commande = lire(QGuiApplication::arguments());
    const MenuFabrique menu = fabriquerMenu(commande.description);
    ecrire(commande.sortie, fabriquerArchive(menu.entrees, FormatArchive::Zip));
    // Reached only once the file is in place, since ecrire ends the process on failure: a script
    // that reads a path here will find the archive.
    std::printf("%s\n", qPrintable(QFileInfo(commande.sortie).absoluteFilePath()));
    return 0;
}
