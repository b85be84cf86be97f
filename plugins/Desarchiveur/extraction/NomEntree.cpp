#include "NomEntree.h"

#include "erreurs/Erreur.h"
#include "pagecode/PageCode.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <climits>

namespace {

bool contientUnControle(const QString &composant)
{
    return std::any_of(composant.cbegin(), composant.cend(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

} // namespace

std::optional<QString> texteDuNom(const char *octets)
{
    if (!octets)
        return std::nullopt;
    const QByteArray brut(octets);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texte = utf8.decode(brut);
    return utf8.hasError() ? PageCode::decoder(brut) : texte;
}

QStringList composantsSurs(const QString &nom)
{
    if (nom.isEmpty())
        throw Erreur(Echec::EntreeHorsDestination, QStringLiteral("Un élément n'a pas de nom."));
    // Archives made on Windows may separate folders with backslashes: here a backslash never belongs to a
    // name, so it separates too, and "..\\" is caught like "../".
    static const QRegularExpression separateurs(QStringLiteral("[/\\\\]"));
    if (nom.front() == QLatin1Char('/') || nom.front() == QLatin1Char('\\'))
        throw Erreur(Echec::EntreeHorsDestination, citer(nom) + QStringLiteral(" est un chemin absolu."));
    QStringList composants;
    for (const QString &composant : nom.split(separateurs, Qt::SkipEmptyParts)) {
        if (composant == QLatin1String("."))
            continue;
        if (composant == QLatin1String(".."))
            throw Erreur(Echec::EntreeHorsDestination,
                         citer(nom) + QStringLiteral(" remonte au-dessus du dossier de destination."));
        if (contientUnControle(composant))
            throw Erreur(Echec::EcritureArchiveImpossible,
                         citer(nom) + QStringLiteral(" contient un caractère de contrôle."));
        if (composant.toUtf8().size() > NAME_MAX)
            throw Erreur(Echec::EcritureArchiveImpossible,
                         citer(nom) + QStringLiteral(" a un nom trop long."));
        composants.append(composant);
    }
    return composants;
}
