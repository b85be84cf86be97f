/*
 * Turns the command line into an Options, or throws UsageIncorrect with a message that names the
 * option as it was written. lireOptions works in three steps: it splits the arguments into options
 * and operands with the table of definitions, then stores each option's value while refusing
 * repeats and bad numbers, and last checks which options go together and settles the mode. The
 * first step knows only how options are spelled and whether they take a value; what they mean is
 * decided in the second. The help text is kept by hand beside the table.
 */
#include "Options.h"

#include "erreurs/Catalogue.h"

#include <optional>

namespace {

// Identifies an option whatever its spelling, so that "-o" and "--output" count as the same one. A
// new option needs a key here, a row in definitions, a case in lireOptions and its lines in
// texteAide.
enum class Cle
{
    Sortie,
    Forcer,
    Silence,
    Taches,
    Recursif,
    Nul,
    Verifier,
    Apercu,
    Vignette,
    Taille,
    Ppp,
    Rapport,
    Aide,
    Version,
};

struct Definition
{
    Cle cle;
    char16_t court; // 0 when none
    QStringList longs;
    // Whether a value must follow. It also decides repeats: an option with a value may be given
    // once, a plain switch as often as one likes.
    bool valeur;
};

const std::vector<Definition> &definitions()
{
    // Built once and never changed, so the pointers to its rows kept in Lue stay valid.
    static const std::vector<Definition> liste = {
        {Cle::Sortie, u'o', {QStringLiteral("sortie"), QStringLiteral("output")}, true},
        {Cle::Forcer, u'f', {QStringLiteral("forcer"), QStringLiteral("force")}, false},
        {Cle::Silence, u'q', {QStringLiteral("silencieux"), QStringLiteral("quiet")}, false},
        {Cle::Taches, u'j', {QStringLiteral("taches"), QStringLiteral("jobs")}, true},
        {Cle::Recursif, u'r', {QStringLiteral("recursif"), QStringLiteral("recursive")}, false},
        {Cle::Nul, u'0', {QStringLiteral("nul")}, false},
        {Cle::Verifier, 0, {QStringLiteral("verifier"), QStringLiteral("check")}, false},
        {Cle::Apercu, 0, {QStringLiteral("apercu"), QStringLiteral("preview")}, true},
        {Cle::Vignette, 0, {QStringLiteral("vignette"), QStringLiteral("thumbnail")}, true},
        {Cle::Taille, 0, {QStringLiteral("taille"), QStringLiteral("size")}, true},
        {Cle::Ppp, 0, {QStringLiteral("ppp")}, true},
        {Cle::Rapport, 0, {QStringLiteral("rapport"), QStringLiteral("report")}, true},
        {Cle::Aide, u'h', {QStringLiteral("help"), QStringLiteral("aide")}, false},
        {Cle::Version, u'V', {QStringLiteral("version")}, false},
    };
    return liste;
}

// The whole text must be a number within both bounds, themselves allowed. With 1 and 1024, "1024"
// is read, while "0", "12a" and a number too large for an int give nothing.
std::optional<int> entier(const QString &texte, int minimum, int maximum)
{
    bool lu = false;
    const int valeur = texte.toInt(&lu);
    if (!lu || valeur < minimum || valeur > maximum)
        return std::nullopt;
    return valeur;
}

// Each option as it was written, to name it back.
struct Lue
{
    const Definition *definition;
    QString nom;
    QString valeur;
};

} // namespace

// The first argument is taken as the program's name and skipped. processeurs is the number of
// menus converted at once when -j is absent.
Options lireOptions(const QStringList &arguments, int processeurs)
{
    std::vector<Lue> lues;
    Options options;
    // Takes the test to apply, by long name or by letter, and gives the first row that passes, or
    // null for an unknown option.
    const auto trouver = [](const auto &egal) -> const Definition * {
        for (const Definition &definition : definitions())
            if (egal(definition))
                return &definition;
        return nullptr;
    };
    bool finOptions = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // A lone "-" and an empty argument are operands, as is everything after "--". Options and
        // operands may therefore come in any order before it.
        if (finOptions || argument.size() < 2 || !argument.startsWith(u'-')) {
            options.arguments << argument;
            continue;
        }
        if (argument == QStringLiteral("--")) {
            finOptions = true;
            continue;
        }
        if (argument.startsWith(QStringLiteral("--"))) {
            const qsizetype egal = argument.indexOf(u'=');
            // In "--taille=200" the equals sign is at 8: the name is the 6 characters from 2,
            // "taille", and the value starts at 9. Without the sign, -1 takes the rest of the
            // argument.
            const QString nom = argument.mid(2, egal < 0 ? -1 : egal - 2);
            const Definition *definition =
                trouver([&](const Definition &d) { return d.longs.contains(nom); });
            const QString ecrit = QStringLiteral("--") + nom;
            if (!definition)
                throw UsageIncorrect(QStringLiteral("option inconnue : %1").arg(citer(ecrit)));
            // Tested on the sign rather than on the text after it, so "--nul=" is refused too.
            if (!definition->valeur && egal >= 0)
                throw UsageIncorrect(QStringLiteral("l'option %1 ne prend pas de valeur").arg(citer(ecrit)));
            QString valeur;
            // Without "=", the next argument is taken whatever it looks like, even one that starts
            // with a dash: that is how "--apercu -" names standard output. Advancing i keeps it
            // from being read again as an operand.
            if (definition->valeur) {
                if (egal >= 0)
                    valeur = argument.mid(egal + 1);
                else if (i + 1 < arguments.size())
                    valeur = arguments.at(++i);
                else
                    throw UsageIncorrect(QStringLiteral("l'option %1 attend une valeur").arg(citer(ecrit)));
            }
            lues.push_back({definition, ecrit, valeur});
            continue;
        }
        // Letters may be grouped: "-rfj4" gives -r, then -f, then -j with the value "4".
        for (qsizetype j = 1; j < argument.size(); ++j) {
            const QChar lettre = argument.at(j);
            const Definition *definition =
                trouver([&](const Definition &d) { return d.court != 0 && QChar(d.court) == lettre; });
            const QString ecrit = QStringLiteral("-") + lettre;
            if (!definition)
                throw UsageIncorrect(QStringLiteral("option inconnue : %1").arg(citer(ecrit)));
            QString valeur;
            // The rest of the argument is the value if there is any, otherwise the next argument:
            // "-j4" and "-j 4" read alike.
            if (definition->valeur) {
                if (j + 1 < argument.size())
                    valeur = argument.mid(j + 1);
                else if (i + 1 < arguments.size())
                    valeur = arguments.at(++i);
                else
                    throw UsageIncorrect(QStringLiteral("l'option %1 attend une valeur").arg(citer(ecrit)));
                lues.push_back({definition, ecrit, valeur});
                // What followed the letter was its value, not more letters.
                break;
            }
            lues.push_back({definition, ecrit, valeur});
        }
    }

    // Left empty when -j is absent, so that the default is applied only then.
    std::optional<int> taches;
    std::vector<Cle> vues;
    // Looks among the options already stored: within the loop that means the ones before, after it
    // all those given.
    const auto donnee = [&](Cle cle) { return std::find(vues.begin(), vues.end(), cle) != vues.end(); };
    for (const Lue &lue : lues) {
        const Cle cle = lue.definition->cle;
        // Compares keys, not spellings, so "-o A --output=B" is refused as well.
        if (lue.definition->valeur && donnee(cle))
            throw UsageIncorrect(QStringLiteral("l'option %1 est donnée deux fois").arg(citer(lue.nom)));
        // Because an empty value is refused here, an empty parent, png or rapport later means that
        // the option was not given.
        if (lue.definition->valeur && lue.valeur.isEmpty())
            throw UsageIncorrect(
                QStringLiteral("l'option %1 attend une valeur non vide").arg(citer(lue.nom)));
        // Recorded only after the repeat test, which would otherwise find the option itself.
        vues.push_back(cle);
        switch (cle) {
        case Cle::Sortie:
            options.parent = lue.valeur;
            break;
        case Cle::Forcer:
            options.forcer = true;
            break;
        case Cle::Silence:
            options.silencieux = true;
            break;
        case Cle::Taches:
            taches = entier(lue.valeur, 1, 1024);
            if (!taches)
                throw UsageIncorrect(
                    QStringLiteral("%1 attend un nombre entier de 1 à 1024").arg(citer(lue.nom)));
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
        case Cle::Apercu:
            // --apercu and --vignette share this field. Giving both is refused further down, so it
            // does not matter here which came last.
            options.png = lue.valeur;
            break;
        case Cle::Vignette:
            options.png = lue.valeur;
            options.vignette = true;
            break;
        case Cle::Taille:
            // The limit is the side, in pixels, of the square the picture must fit in.
            if (const auto taille = entier(lue.valeur, 1, 4096))
                options.taille = *taille;
            else
                throw UsageIncorrect(
                    QStringLiteral("%1 attend un nombre entier de 1 à 4096").arg(citer(lue.nom)));
            break;
        case Cle::Ppp:
            if (const auto ppp = entier(lue.valeur, 1, 9600))
                options.ppp = *ppp;
            else
                throw UsageIncorrect(
                    QStringLiteral("%1 attend un nombre entier de 1 à 9600").arg(citer(lue.nom)));
            break;
        case Cle::Rapport:
            options.rapport = lue.valeur;
            break;
        case Cle::Aide:
        // Nothing to store: both are looked up once every option has been seen.
        case Cle::Version:
            break;
        }
    }
    // As every GNU program: asked for help or the version, nothing else counts.
    if (donnee(Cle::Aide)) {
        // Returns before the checks on combinations and operands, so "-h" needs no menu. Tested
        // before the version, it wins when both are given.
        options.mode = Options::Mode::Aide;
        return options;
    }
    if (donnee(Cle::Version)) {
        options.mode = Options::Mode::Version;
        return options;
    }
    // At least one menu at a time, even if the count of processors comes as 0.
    options.taches = taches.value_or(std::max(1, processeurs));

    // Builds the error and leaves the throw to the caller, where it shows that the path ends.
    const auto ensemble = [](const QString &a, const QString &b) {
        return UsageIncorrect(QStringLiteral("%1 et %2 ne vont pas ensemble").arg(a, b));
    };
    const bool verifier = options.mode == Options::Mode::Verifier;
    // A picture is asked for. Its branch settles everything by itself and returns, so the checks
    // after it concern only conversion and --verifier.
    if (!options.png.isEmpty()) {
        const QString image = options.vignette ? QStringLiteral("--vignette") : QStringLiteral("--apercu");
        if (donnee(Cle::Apercu) && donnee(Cle::Vignette))
            throw ensemble(QStringLiteral("--apercu"), QStringLiteral("--vignette"));
        if (verifier)
            throw ensemble(image, QStringLiteral("--verifier"));
        // These options concern project folders, batches and lists of paths, which a picture does
        // not have. The first one found in this order is the one named.
        for (const auto &[cle, nom] : {std::pair{Cle::Sortie, "-o"},
                                       {Cle::Recursif, "-r"},
                                       {Cle::Rapport, "--rapport"},
                                       {Cle::Nul, "-0"}})
            if (donnee(cle))
                throw ensemble(image, QString::fromLatin1(nom));
        // apercu reads the first operand without testing the count, and relies on this.
        if (options.arguments.size() != 1)
            throw UsageIncorrect(QStringLiteral("%1 attend un seul menu").arg(image));
        options.mode = Options::Mode::Apercu;
        return options;
    }
    // Reached only when no picture was asked for, where a size would have no effect.
    if (donnee(Cle::Taille))
        throw UsageIncorrect(QStringLiteral("--taille demande --apercu ou --vignette"));
    if (options.arguments.isEmpty())
        throw UsageIncorrect(QStringLiteral("aucun menu n'est donné"));
    // A batch takes any number of operands from one up; the checks below are for the single form
    // alone.
    if (options.lot())
        return options;
    // Both options work on a batch, so here they are refused rather than ignored.
    for (const auto &[cle, nom] : {std::pair{Cle::Recursif, "-r"}, {Cle::Rapport, "--rapport"}})
        if (donnee(cle))
            throw UsageIncorrect(QStringLiteral("%1 demande -o PARENT").arg(QString::fromLatin1(nom)));
    // Exactly a menu and its project folder: convertirUn takes operands 0 and 1 as they come. One
    // operand and three or more get different messages, since the remedy differs.
    if (options.arguments.size() != 2)
        throw UsageIncorrect(options.arguments.size() == 1
                                 ? QStringLiteral("il manque le dossier du projet (ou -o PARENT)")
                                 : QStringLiteral("plusieurs menus demandent -o PARENT"));
    return options;
}

// The default shown for -j is the number passed in, which should be the one given to lireOptions
// for the help to tell the truth.
QString texteAide(int processeurs)
{
    // The text holds a single place marker, %1, in the line for -j. A percent sign followed by a
    // digit anywhere else would be taken for a marker too by arg. The bounds, names and default
    // values written here are not derived from the table, so they have to be changed together with
    // it.
    return QStringLiteral("Utilisation : qmb2kel [OPTION]... FICHIER.qmb DOSSIER\n"
                          "         ou : qmb2kel [OPTION]... -o PARENT [-r] FICHIER.qmb|DOSSIER...\n"
                          "         ou : qmb2kel --verifier [-o PARENT] [OPTION]... FICHIER.qmb|DOSSIER...\n"
                          "         ou : qmb2kel --apercu|--vignette FICHIER.png|- [--taille N] FICHIER.qmb\n"
                          "Convertit des menus .qmb en projets KEL.\n"
                          "\n"
                          "Sans -o, convertit FICHIER.qmb dans DOSSIER (créé s'il n'existe pas) et écrit\n"
                          "le chemin du projet. Avec -o, chaque menu va dans PARENT/<son nom sans .qmb>/ ;\n"
                          "avec -r, chaque dossier donné est parcouru et un menu de SOUS/DOSSIER/ va dans\n"
                          "PARENT/SOUS/DOSSIER/<son nom>/ : l'arbre reste le même. Une fois tous les\n"
                          "projets sur le disque, leurs chemins sont écrits, un par ligne, dans l'ordre des\n"
                          "menus. Deux menus qui iraient dans le même dossier sont refusés tous les deux.\n"
                          "Un échec n'arrête pas les suivants ; le bilan, puis une ligne par menu en\n"
                          "échec, finissent la sortie d'erreur.\n"
                          "\n"
                          "Un dossier qui contient le projet d'un autre menu (un autre fichier .kel) est\n"
                          "refusé, sauf avec -f. Une conversion qui échoue ou qu'un signal interrompt\n"
                          "(Ctrl-C) retire ce qu'elle a ajouté ; les fichiers déjà là restent.\n"
                          "\n"
                          "Options :\n"
                          "  -o, --sortie=PARENT   le dossier parent des projets, créé s'il n'existe pas\n"
                          "  -r, --recursif        parcourt les dossiers donnés (*.qmb, toute casse)\n"
                          "  -f, --forcer          écrit aussi dans un dossier qui contient le projet\n"
                          "                          d'un autre menu\n"
                          "  -j, --taches=N        convertit N menus à la fois (par défaut %1)\n"
                          "  -q, --silencieux      n'affiche sur la sortie d'erreur que les erreurs\n"
                          "  -0, --nul             termine chaque chemin écrit par un octet nul\n"
                          "      --rapport=FICHIER écrit une ligne CSV par menu dans FICHIER\n"
                          "      --verifier        fait tout sauf écrire, puis dit ce qui échouerait\n"
                          "      --apercu=FICHIER.png  dessine le fond du menu et ses boutons numérotés\n"
                          "                          (- : sur la sortie standard)\n"
                          "      --vignette=FICHIER.png  dessine le menu tel qu'il s'affiche, sans cadres\n"
                          "      --taille=N        avec --apercu ou --vignette, tient l'image dans N × N\n"
                          "                          pixels\n"
                          "      --ppp=N           les points par pouce de l'écran visé (par défaut 96)\n"
                          "  -h, --help            affiche cette aide et quitte\n"
                          "  -V, --version         affiche la version et quitte\n"
                          "\n"
                          "Les options longues ont aussi un nom anglais : --output, --recursive, --force,\n"
                          "--jobs, --quiet, --report, --check, --preview, --thumbnail, --size.\n"
                          "\n"
                          "Code de sortie :\n"
                          "  0    tout est converti (avec --verifier : convertible)\n"
                          "  1    un menu au moins ne l'est pas, ou PARENT ne peut pas être créé\n"
                          "  2    l'appel est incorrect\n"
                          "  128+N  interrompu par le signal N (130 pour Ctrl-C)\n"
                          "\n"
                          "La page de manuel qmb2kel(1) donne le format du rapport et chaque numéro\n"
                          "d'erreur.\n")
        .arg(processeurs);
}
