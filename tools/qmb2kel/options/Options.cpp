/*
 * Turns the cut command line into the settings of one run, or refuses it with UsageIncorrect. The
 * values are stored first, in written order, and the rules between options are checked afterwards,
 * so the order on the command line does not matter to those rules. Help comes before the version,
 * then the preview, then the batch, and last the single conversion with its menu and folder. Each
 * form returns as soon as its own checks pass, so a later check can rely on the earlier forms
 * being ruled out.
 */
#include "Options.h"

#include "erreurs/Catalogue.h"

#include <algorithm>
#include <optional>

namespace {

// Empty when the text is not a number, does not fit an int or lies outside the bounds, both of
// which are allowed values.
std::optional<int> entier(const QString &texte, int minimum, int maximum)
{
    bool lu = false;
    const int valeur = texte.toInt(&lu);
    if (!lu || valeur < minimum || valeur > maximum)
        return std::nullopt;
    return valeur;
}

int borne(const OptionLue &lue, int minimum, int maximum)
{
    if (const auto valeur = entier(lue.valeur, minimum, maximum))
        return *valeur;
    throw UsageIncorrect(QStringLiteral("%1 attend un nombre entier de %2 à %3")
                             .arg(citer(lue.nom))
                             .arg(minimum)
                             .arg(maximum));
}

// Each value in its field; a later one replaces an earlier one.
void appliquer(const OptionLue &lue, Options &options, std::optional<int> &taches)
{
    // An empty parent or png means "not given" further on, so --sortie= must stop here or it would
    // pass for a call without -o.
    if (lue.definition->prendValeur() && lue.valeur.isEmpty())
        throw UsageIncorrect(QStringLiteral("l'option %1 attend une valeur non vide").arg(citer(lue.nom)));
    switch (lue.definition->cle) {
    case Cle::Sortie:
        options.parent = lue.valeur;
        break;
    case Cle::Forcer:
        options.forcer = true;
        break;
    case Cle::Silence:
        options.silencieux = true;
        break;
    // Kept apart from Options so that lireOptions can tell a given count from the default.
    case Cle::Taches:
        taches = borne(lue, 1, 1024);
        break;
    case Cle::Recursif:
        options.recursif = true;
        break;
    case Cle::Nul:
        options.nul = true;
        break;
    case Cle::Verifier:
        options.mode = Options::Mode::Verifier;
        break;
    // The mode is left alone here: lireOptions sets it once it has checked that --verifier was not
    // given too, which an overwritten mode would hide.
    case Cle::Apercu:
        options.png = lue.valeur;
        options.vignette = false;
        break;
    case Cle::Vignette:
        options.png = lue.valeur;
        options.vignette = true;
        break;
    case Cle::Taille:
        options.taille = borne(lue, 1, 4096);
        break;
    case Cle::Ppp:
        // The lower bound matters: main divides 1440 by this value, 96 giving 15 twips per pixel.
        options.ppp = borne(lue, 1, 9600);
        break;
    case Cle::Rapport:
        options.rapport = lue.valeur;
        break;
    // Nothing to store: lireOptions looks for these two among the options read.
    case Cle::Aide:
    case Cle::Version:
        break;
    }
}

} // namespace

Options lireOptions(const QStringList &arguments, int processeurs)
{
    const LigneLue ligne = decouperLigne(arguments.mid(1));
    Options options;
    options.arguments = ligne.operandes;
    std::optional<int> taches;
    for (const OptionLue &lue : ligne.options)
        appliquer(lue, options, taches);
    // Looks at what was written rather than at the stored values, where --vignette after --apercu
    // leaves no trace of the first.
    const auto donnee = [&](Cle cle) {
        return std::any_of(ligne.options.begin(), ligne.options.end(),
                           [cle](const OptionLue &lue) { return lue.definition->cle == cle; });
    };
    // As every GNU program: asked for help or the version, nothing else counts.
    if (donnee(Cle::Aide)) {
        options.mode = Options::Mode::Aide;
        return options;
    }
    if (donnee(Cle::Version)) {
        options.mode = Options::Mode::Version;
        return options;
    }
    // The floor of 1 covers a processor count of 0 or less; a given -j has already been held
    // between 1 and 1024.
    options.taches = taches.value_or(std::max(1, processeurs));

    const auto ensemble = [](const QString &a, const QString &b) {
        return UsageIncorrect(QStringLiteral("%1 et %2 ne vont pas ensemble").arg(a, b));
    };
    const bool verifier = options.mode == Options::Mode::Verifier;
    if (!options.png.isEmpty()) {
        const QString image = options.vignette ? QStringLiteral("--vignette") : QStringLiteral("--apercu");
        if (donnee(Cle::Apercu) && donnee(Cle::Vignette))
            throw ensemble(QStringLiteral("--apercu"), QStringLiteral("--vignette"));
        if (verifier)
            throw ensemble(image, QStringLiteral("--verifier"));
        // Only these four are refused with a preview; -f, -j, -q and --ppp pass.
        for (const auto &[cle, nom] : {std::pair{Cle::Sortie, "-o"},
                                       {Cle::Recursif, "-r"},
                                       {Cle::Rapport, "--rapport"},
                                       {Cle::Nul, "-0"}})
            if (donnee(cle))
                throw ensemble(image, QString::fromLatin1(nom));
        if (options.arguments.size() != 1)
            throw UsageIncorrect(QStringLiteral("%1 attend un seul menu").arg(image));
        options.mode = Options::Mode::Apercu;
        return options;
    }
    // The preview has returned above, so a --taille seen here has no picture to apply to.
    if (donnee(Cle::Taille))
        throw UsageIncorrect(QStringLiteral("--taille demande --apercu ou --vignette"));
    if (options.arguments.isEmpty())
        throw UsageIncorrect(QStringLiteral("aucun menu n'est donné"));
    // A batch takes one operand or more. --verifier counts as one even without -o, so it may come
    // with -r and --rapport.
    if (options.lot())
        return options;
    for (const auto &[cle, nom] : {std::pair{Cle::Recursif, "-r"}, {Cle::Rapport, "--rapport"}})
        if (donnee(cle))
            throw UsageIncorrect(QStringLiteral("%1 demande -o PARENT").arg(QString::fromLatin1(nom)));
    // No operand at all was refused above, so a count other than 2 is either 1, the folder
    // missing, or 3 and more.
    if (options.arguments.size() != 2)
        throw UsageIncorrect(options.arguments.size() == 1
                                 ? QStringLiteral("il manque le dossier du projet (ou -o PARENT)")
                                 : QStringLiteral("plusieurs menus demandent -o PARENT"));
    return options;
}
