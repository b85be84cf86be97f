#include "FacteursEcran.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {
std::optional<FacteursEcran> &imposes()
{
    static std::optional<FacteursEcran> facteurs;
    return facteurs;
}
} // namespace

FacteursEcran FacteursEcran::courants()
{
    if (imposes())
        return *imposes();
    const QScreen *ecran = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                               ? QGuiApplication::primaryScreen()
                               : nullptr;
    if (!ecran || ecran->logicalDotsPerInchX() <= 0 || ecran->logicalDotsPerInchY() <= 0)
        return {};
    return {static_cast<float>(1440.0 / ecran->logicalDotsPerInchX()),
            static_cast<float>(1440.0 / ecran->logicalDotsPerInchY())};
}

void FacteursEcran::imposer(std::optional<FacteursEcran> facteurs)
{
    imposes() = facteurs;
}

int FacteursEcran::pixelsX(float twips) const
{
    return static_cast<int>(std::lround(twips / horizontal));
}

int FacteursEcran::pixelsY(float twips) const
{
    return static_cast<int>(std::lround(twips / vertical));
}
