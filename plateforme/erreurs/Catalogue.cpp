#include "Catalogue.h"

#include "Citation.h"

#include "octets/NomsOctets.h"

// Through the bytes the name stands for, so that the helper that links no Qt shows a name the same way.
QString visible(const QString &texte)
{
    const QByteArray octets = octetsDuNom(texte);
    return QString::fromStdString(
        visibleEnOctets(std::string_view(octets.constData(), size_t(octets.size()))));
}

QString citer(const QString &nom)
{
    return QStringLiteral("« %1 »").arg(visible(nom));
}

QString descriptionDe(Echec echec)
{
    return QString::fromUtf8(texteEchec(echec));
}

QString detailTechnique(const QString &motsDeLaBibliotheque)
{
    return QString::fromUtf8(PrefixeDetail) + motsDeLaBibliotheque;
}
