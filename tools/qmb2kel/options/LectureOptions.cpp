/*
 * Cuts the command line into options and operands, without judging whether they make sense
 * together. One pass over the arguments sorts each into an operand, the "--" mark, a long option
 * or a group of short ones, and looks the names up in the table of options. An option that needs a
 * value takes it from its own argument or consumes the next one. The result keeps the options in
 * their written order, each pointing into the table; the first thing that cannot be read throws
 * UsageIncorrect.
 */
#include "LectureOptions.h"

#include "erreurs/Catalogue.h"

namespace {

// An exact name wins; else a prefix that leads to one option only, whichever of its names it starts.
const DefinitionOption &optionLongue(const QString &ecrit)
{
    // The name without its dashes, empty for an argument such as "--=x"; without the test on it
    // below, "--" would be a prefix of every option.
    const QString nom = ecrit.mid(2);
    std::vector<const DefinitionOption *> candidates;
    QStringList noms;
    for (const DefinitionOption &option : tableOptions()) {
        for (const QString &possible : {option.nomLong(), option.aliasLong()}) {
            if (possible.isEmpty())
                continue;
            if (possible == ecrit)
                return option;
            if (possible.startsWith(ecrit) && !nom.isEmpty()) {
                // An option counts once even when both its names match: "--recursi" starts
                // --recursif and --recursive, yet leads to one option. "--ver" starts --verifier
                // and --version, two options, and is refused.
                if (std::find(candidates.begin(), candidates.end(), &option) == candidates.end())
                    candidates.push_back(&option);
                noms << possible;
            }
        }
    }
    if (candidates.size() == 1)
        return *candidates.front();
    if (candidates.empty())
        throw UsageIncorrect(QStringLiteral("option inconnue : %1").arg(citer(ecrit)));
    noms.sort();
    throw UsageIncorrect(QStringLiteral("l'option %1 est ambiguë : %2").arg(citer(ecrit), noms.join(u", ")));
}

const DefinitionOption &optionCourte(QChar lettre)
{
    // A `court` of 0 means no short letter and must not be compared as a character.
    for (const DefinitionOption &option : tableOptions())
        if (option.court != 0 && QChar::fromLatin1(option.court) == lettre)
            return option;
    throw UsageIncorrect(QStringLiteral("option inconnue : %1").arg(citer(QStringLiteral("-") + lettre)));
}

[[noreturn]] void sansValeur(const QString &nom)
{
    throw UsageIncorrect(QStringLiteral("l'option %1 attend une valeur").arg(citer(nom)));
}

} // namespace

LigneLue decouperLigne(const QStringList &arguments)
{
    LigneLue ligne;
    bool finOptions = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // "-" and the empty argument are too short to be options, so they fall among the operands.
        if (finOptions || argument.size() < 2 || !argument.startsWith(u'-')) {
            ligne.operandes << argument;
        } else if (argument == QStringLiteral("--")) {
            finOptions = true;
        } else if (argument.startsWith(QStringLiteral("--"))) {
            // Only the first "=" separates: --rapport=a=b.csv gives "a=b.csv". Without any, egal
            // is -1 and left(-1) returns the whole argument.
            const qsizetype egal = argument.indexOf(u'=');
            const DefinitionOption &option = optionLongue(argument.left(egal));
            const QString nom = option.nomLong();
            QString valeur;
            if (!option.prendValeur() && egal >= 0)
                throw UsageIncorrect(QStringLiteral("l'option %1 ne prend pas de valeur").arg(citer(nom)));
            if (option.prendValeur()) {
                // The next argument is taken whatever it looks like, a leading dash included, and
                // ++i keeps the loop from reading it again.
                if (egal >= 0)
                    valeur = argument.mid(egal + 1);
                else if (i + 1 < arguments.size())
                    valeur = arguments.at(++i);
                else
                    sansValeur(nom);
            }
            ligne.options.push_back({&option, nom, valeur});
        } else {
            for (qsizetype j = 1; j < argument.size(); ++j) {
                const DefinitionOption &option = optionCourte(argument.at(j));
                const QString nom = QStringLiteral("-") + argument.at(j);
                if (!option.prendValeur()) {
                    ligne.options.push_back({&option, nom, {}});
                    continue;
                }
                // All that follows the letter is the value: -fj2 gives -f, then -j with "2", while
                // -j=2 gives "=2", which the number check refuses later.
                if (j + 1 < argument.size())
                    ligne.options.push_back({&option, nom, argument.mid(j + 1)});
                else if (i + 1 < arguments.size())
                    ligne.options.push_back({&option, nom, arguments.at(++i)});
                else
                    sansValeur(nom);
                break;
            }
        }
    }
    return ligne;
}
