// Copies a manual page, putting in place of its line ".\" ERREURS" one entry per failure number of the
// catalogue with its French description, so that the page never drifts from what the programs print.

#include "erreurs/Catalogue.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Far around every number the catalogue has; those it does not know are left out.
constexpr int Premier = -1000;
constexpr int Dernier = 10000;

QString echapper(QString texte)
{
    texte.replace(u'\\', QStringLiteral("\\e")).replace(u'-', QStringLiteral("\\-"));
    if (texte.startsWith(u'.') || texte.startsWith(u'\''))
        texte.prepend(QStringLiteral("\\&"));
    return texte;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "utilisation : erreurs-man MODELE SORTIE\n");
        return 2;
    }
    QFile modele(QString::fromLocal8Bit(argv[1]));
    QFile sortie(QString::fromLocal8Bit(argv[2]));
    if (!modele.open(QIODevice::ReadOnly) || !sortie.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    const QString inconnue = descriptionDe(static_cast<Echec>(Premier - 1));
    QString entrees;
    for (int numero = Premier; numero <= Dernier; ++numero)
        if (const QString description = descriptionDe(static_cast<Echec>(numero)); description != inconnue)
            entrees += QStringLiteral(".TP\n.B %1\n%2\n")
                           .arg(echapper(QString::number(numero)), echapper(description));
    QString texte = QString::fromUtf8(modele.readAll());
    texte.replace(QStringLiteral(".\\\" ERREURS\n"), entrees);
    return sortie.write(texte.toUtf8()) >= 0 && sortie.flush() ? 0 : 1;
}
