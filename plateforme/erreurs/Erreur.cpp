#include "Erreur.h"

Erreur::Erreur(Echec echec, const QString &detail)
    : Erreur(static_cast<int>(echec),
             detail.isEmpty() ? descriptionDe(echec) : descriptionDe(echec) + QLatin1Char(' ') + detail)
{
}

Erreur::Erreur(int numero, const QString &description)
    : m_numero(numero), m_description(description), m_what(description.toUtf8())
{
}

QString Erreur::enLigne() const
{
    return QStringLiteral("Erreur n°%1 : %2").arg(QString::number(m_numero), m_description);
}

const char *Erreur::what() const noexcept
{
    return m_what.constData();
}
