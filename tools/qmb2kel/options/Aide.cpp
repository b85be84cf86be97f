/*
 * Builds the text that --help prints, fitted to 80 columns. The usage and the exit codes are fixed
 * text with their line breaks written in, while the lines about options come from the table the
 * parser reads, so an option added there shows up here as well. Each entry becomes a padded header
 * followed by its description, and one word wrapper folds these and the paragraph on the other
 * names.
 */
#include "Aide.h"

#include "TableOptions.h"

#include <QStringList>

namespace {

constexpr qsizetype Largeur = 80;
// Where a description starts, and where its next lines do.
constexpr qsizetype Colonne = 24;
constexpr qsizetype ColonneSuite = 26;

// The words after `debut`, cut into lines of at most Largeur characters; the lines after the first start
// with `retrait` spaces.
QString replier(QString debut, const QString &texte, qsizetype retrait)
{
    QStringList lignes;
    for (const QString &mot : texte.split(u' ', Qt::SkipEmptyParts)) {
        // An empty or blank `debut` takes its first word as it is, without a joining space, which
        // keeps a paragraph flush with its margin.
        const bool vide = debut.trimmed().isEmpty();
        // The 1 is the joining space: after 75 characters a word of 4 makes exactly 80 and stays,
        // a word of 5 opens the next line. A word is never cut, so one longer than a line
        // overflows it.
        if (!vide && debut.size() + 1 + mot.size() > Largeur) {
            lignes << debut;
            debut = QString(retrait, u' ') + mot;
        } else {
            debut += (vide ? QString() : QStringLiteral(" ")) + mot;
        }
    }
    // The loop stores a line only when the next word overflows it, so the last one is still
    // pending here.
    lignes << debut;
    return lignes.join(u'\n') + u'\n';
}

QString ligneOption(const DefinitionOption &option, int processeurs)
{
    // Both forms are six characters wide, so the long names line up with or without a short
    // letter.
    QString entete = option.court ? QStringLiteral("  -%1, ").arg(QChar::fromLatin1(option.court))
                                  : QStringLiteral("      ");
    entete += option.nomLong();
    if (option.prendValeur())
        entete += u'=' + QString::fromLatin1(option.valeur);
    // The wrapper adds one more space before the first word, hence the - 1. "  -o,
    // --sortie=PARENT" has 21 characters and is padded to 23, so its description starts at column
    // 24, counted from 0; "      --vignette=FICHIER.png" has 28, gets one space, and its
    // description starts at 30 on the same line. At least two spaces separate them either way.
    entete = entete.size() < Colonne - 1 ? entete.leftJustified(Colonne - 1) : entete + u' ';
    QString description = QString::fromUtf8(option.aide);
    // QString::arg warns when the text has no place marker, so only a description with "%1" goes
    // through it.
    if (description.contains(QStringLiteral("%1")))
        description = description.arg(processeurs);
    return replier(entete, description, ColonneSuite);
}

QString autresNoms()
{
    QStringList paires;
    for (const DefinitionOption &option : tableOptions())
        if (option.alias)
            paires << QStringLiteral("%1 pour %2").arg(option.aliasLong(), option.nomLong());
    return replier(QString(),
                   QStringLiteral("Autres noms des options longues : %1. Une option longue peut être "
                                  "abrégée tant qu'elle reste sans ambiguïté, comme --vers.")
                       .arg(paires.join(QStringLiteral(", "))),
                   0);
}

} // namespace

QString texteAide(int processeurs)
{
    QString options;
    for (const DefinitionOption &option : tableOptions())
        options += ligneOption(option, processeurs);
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
                          "Options :\n") +
           options + u'\n' + autresNoms() +
           QStringLiteral("\n"
                          "Code de sortie :\n"
                          "  0    tout est converti (avec --verifier : convertible)\n"
                          "  1    un menu au moins ne l'est pas, ou PARENT ne peut pas être créé\n"
                          "  2    l'appel est incorrect\n"
                          "  128+N  interrompu par le signal N (130 pour Ctrl-C)\n"
                          "\n"
                          "La page de manuel qmb2kel(1) donne le format du rapport et chaque numéro\n"
                          "d'erreur.\n");
}
