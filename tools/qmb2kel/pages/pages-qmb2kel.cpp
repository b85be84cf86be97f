// pages-qmb2kel man MODELE SORTIE: the manual page from its model, with the header of each option and the
// list of failure numbers made from the table of options and the catalogue.
// pages-qmb2kel completion MODELE SORTIE: the bash completion from its model and the table of options.
// So that neither ever drifts from what the program reads and prints.

#include "TableOptions.h"
#include "erreurs/Catalogue.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Far around every number the catalogue has; those it does not know are left out.
constexpr int Premier = -1000;
constexpr int Dernier = 10000;

// The text as roff prints it: backslashes and hyphens as such, and before the French punctuation that
// takes one (and after «), a space that never breaks.
QString roff(QString texte)
{
    texte.replace(u'\\', QStringLiteral("\\e")).replace(u'-', QStringLiteral("\\-"));
    static const QRegularExpression avantPonctuation(QStringLiteral(" ([:;!?»])"));
    texte.replace(avantPonctuation, QStringLiteral("\\ \\1"))
        .replace(QStringLiteral("« "), QStringLiteral("«\\ "));
    if (texte.startsWith(u'.') || texte.startsWith(u'\''))
        texte.prepend(QStringLiteral("\\&"));
    return texte;
}

QString erreurs()
{
    const QString inconnue = descriptionDe(static_cast<Echec>(Premier - 1));
    QString entrees;
    for (int numero = Premier; numero <= Dernier; ++numero)
        if (const QString description = descriptionDe(static_cast<Echec>(numero)); description != inconnue)
            entrees +=
                QStringLiteral(".TP\n.B %1\n%2\n").arg(roff(QString::number(numero)), roff(description));
    return entrees;
}

// "\fB\-o\fR \fIPARENT\fR, \fB\-\-sortie\fR=\fIPARENT\fR, \fB\-\-output\fR=\fIPARENT\fR"
QString enteteOption(const DefinitionOption &option)
{
    const QString valeur = option.prendValeur()
                               ? QStringLiteral("\\fI%1\\fR").arg(roff(QString::fromLatin1(option.valeur)))
                               : QString();
    QStringList noms;
    if (option.court)
        noms << QStringLiteral("\\fB\\-%1\\fR").arg(QChar::fromLatin1(option.court)) +
                    (valeur.isEmpty() ? QString() : u' ' + valeur);
    for (const QString &nom : {option.nomLong(), option.aliasLong()})
        if (!nom.isEmpty())
            noms << QStringLiteral("\\fB%1\\fR").arg(roff(nom)) +
                        (valeur.isEmpty() ? QString() : u'=' + valeur);
    return QStringLiteral(".TP\n") + noms.join(QStringLiteral(", ")) + u'\n';
}

// Each ".\" OPTION nom" line of the model becomes that option's header; every option has its place once.
bool placerOptions(QString &texte)
{
    std::map<QString, const DefinitionOption *> parNom;
    for (const DefinitionOption &option : tableOptions())
        parNom[QString::fromLatin1(option.nom)] = &option;
    static const QRegularExpression place(QStringLiteral("^\\.\\\\\" OPTION (\\S+)\n"),
                                          QRegularExpression::MultilineOption);
    QString resultat;
    qsizetype suite = 0;
    for (const QRegularExpressionMatch &trouve : place.globalMatch(texte)) {
        const auto option = parNom.find(trouve.captured(1));
        if (option == parNom.end()) {
            std::fprintf(stderr, "pages-qmb2kel : option inconnue dans le modèle : %s\n",
                         qPrintable(trouve.captured(1)));
            return false;
        }
        resultat += texte.mid(suite, trouve.capturedStart() - suite) + enteteOption(*option->second);
        suite = trouve.capturedEnd();
        parNom.erase(option);
    }
    for (const auto &[nom, option] : parNom)
        std::fprintf(stderr, "pages-qmb2kel : le modèle ne décrit pas l'option --%s\n", qPrintable(nom));
    texte = resultat + texte.mid(suite);
    return parNom.empty();
}

QString motsOptions()
{
    QStringList mots;
    for (const DefinitionOption &option : tableOptions()) {
        if (option.court)
            mots << QStringLiteral("-") + QChar::fromLatin1(option.court);
        mots << option.nomLong();
        if (option.alias)
            mots << option.aliasLong();
    }
    return mots.join(u' ');
}

// One branch of `case $prev` per kind of value, naming every spelling of the options that take it.
QString casOptions()
{
    const std::pair<Suite, const char *> actions[] = {
        {Suite::Dossier, "_filedir -d"},         {Suite::ImagePng, "_filedir png"},
        {Suite::FichierCsv, "_filedir csv"},     {Suite::Nombre, "# A number: nothing to offer."},
        {Suite::Rien, "# Nothing else counts."},
    };
    QString cas;
    for (const auto &[suite, action] : actions) {
        QStringList noms;
        for (const DefinitionOption &option : tableOptions()) {
            if (option.suite != suite)
                continue;
            if (option.court)
                noms << QStringLiteral("-") + QChar::fromLatin1(option.court);
            noms << option.nomLong();
            if (option.alias)
                noms << option.aliasLong();
        }
        if (!noms.isEmpty())
            cas += QStringLiteral("        %1)\n            %2\n            return\n            ;;\n")
                       .arg(noms.join(QStringLiteral(" | ")), QString::fromLatin1(action));
    }
    cas.chop(1);
    return cas;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool man = argc == 4 && std::strcmp(argv[1], "man") == 0;
    const bool completion = argc == 4 && std::strcmp(argv[1], "completion") == 0;
    if (!man && !completion) {
        std::fprintf(stderr, "utilisation : pages-qmb2kel man|completion MODELE SORTIE\n");
        return 2;
    }
    QFile modele(QString::fromLocal8Bit(argv[2]));
    QFile sortie(QString::fromLocal8Bit(argv[3]));
    if (!modele.open(QIODevice::ReadOnly) || !sortie.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QString texte = QString::fromUtf8(modele.readAll());
    if (man) {
        texte.replace(QStringLiteral(".\\\" ERREURS\n"), erreurs());
        if (!placerOptions(texte))
            return 1;
    } else {
        texte.replace(QStringLiteral("@CAS_OPTIONS@"), casOptions())
            .replace(QStringLiteral("@OPTIONS@"), motsOptions());
    }
    return sortie.write(texte.toUtf8()) >= 0 && sortie.flush() ? 0 : 1;
}
