#include "Appel.h"

#include "erreurs/Catalogue.h"
#include "fichiers/NomsLocaux.h"

#include <QByteArrayList>

#include <getopt.h>

Appel lireAppel(int argc, char *argv[])
{
    static const option longues[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    // getopt_long keeps its place between calls and would print English: each reading starts afresh and
    // says nothing itself.
    optind = 0;
    opterr = 0;
    Appel appel;
    for (int lettre; (lettre = getopt_long(argc, argv, "hV", longues, nullptr)) != -1;) {
        if (lettre == 'h')
            return {Appel::Quoi::Aide, {}, {}};
        if (lettre == 'V') {
            appel.quoi = Appel::Quoi::Version;
            continue;
        }
        // By its bytes: a name that is not UTF-8 still names what was written.
        const QByteArray argument = argv[optind - 1];
        if (!argument.startsWith("--"))
            return {Appel::Quoi::Incorrect,
                    {},
                    QStringLiteral("option inconnue : %1")
                        .arg(citer(QStringLiteral("-") + QChar::fromLatin1(char(optopt))))};
        const QString nom = nomDepuisOctets(argument.split('=').constFirst());
        return {Appel::Quoi::Incorrect,
                {},
                (optopt != 0 ? QStringLiteral("l'option %1 ne prend pas de valeur")
                             : QStringLiteral("option inconnue : %1"))
                    .arg(citer(nom))};
    }
    if (argc - optind > 1)
        return {Appel::Quoi::Incorrect, {}, QStringLiteral("un seul menu à la fois")};
    if (optind < argc)
        appel.fichier = nomDepuisOctets(argv[optind]);
    return appel;
}
