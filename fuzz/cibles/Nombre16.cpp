// lireEntier16 against what any reading of a number must give.

#include "Bac.h"
#include "Cibles.h"

#include "Nombres.h"

#include <QRegularExpression>

#include <array>

namespace {

bool egaux(const NombreLu &a, const NombreLu &b)
{
    return a.statut == b.statut && a.valeur == b.valeur;
}

} // namespace

// The first byte picks the decimal separator, the rest is the text in UTF-8.
void nombre16(const QByteArray &entree)
{
    if (entree.isEmpty())
        return;
    static const std::array<QString, 4> separateurs{QStringLiteral(","), QStringLiteral("."), QString(),
                                                    QStringLiteral(", ")};
    const QString &separateur = separateurs[static_cast<unsigned char>(entree.front()) % separateurs.size()];
    const QString texte = QString::fromUtf8(entree.mid(1));
    const NombreLu lu = lireEntier16(texte, separateur);

    exiger(lu.statut == NombreLu::Statut::Lu || lu.valeur == 0, "une valeur n'accompagne qu'un nombre lu");
    exiger(egaux(lireEntier16(QStringLiteral("  ") + texte + QStringLiteral(" "), separateur), lu),
           "les blancs autour du nombre ne comptent pas");

    // Whole numbers in plain ASCII digits have one reading, whatever their length.
    static const QRegularExpression entier(QStringLiteral("\\A *([+-]?)0*([0-9]*) *\\z"));
    static const QRegularExpression chiffre(QStringLiteral("[0-9]"));
    if (const auto m = entier.match(texte); m.hasMatch() && texte.contains(chiffre)) {
        const QString chiffres = m.captured(2);
        const qint64 absolu = chiffres.size() > 6 ? 100000000 : chiffres.toLongLong();
        const qint64 valeur = m.captured(1) == QStringLiteral("-") ? -absolu : absolu;
        const bool dedans = valeur >= -32768 && valeur <= 32767;
        exiger(lu.statut == (dedans ? NombreLu::Statut::Lu : NombreLu::Statut::HorsLimites),
               "un entier se lit, ou sort des limites");
        exiger(!dedans || lu.valeur == valeur, "un entier se lit à sa valeur");
    }

    // A sign in front of an unsigned number that reads turns it into its opposite.
    const QString sansBlancs = texte.trimmed();
    if (lu.statut == NombreLu::Statut::Lu && !sansBlancs.startsWith(u'+') && !sansBlancs.startsWith(u'-') &&
        texte == sansBlancs) {
        const NombreLu oppose = lireEntier16(u'-' + texte, separateur);
        exiger(oppose.statut == NombreLu::Statut::Lu && oppose.valeur == -lu.valeur,
               "le signe moins donne l'opposé");
    }
}
