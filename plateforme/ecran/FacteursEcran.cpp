#include "FacteursEcran.h"

#include <QCoreApplication>
#include <QVariant>

#include <cmath>

namespace {
std::optional<FacteursEcran> &imposes()
{
    static std::optional<FacteursEcran> facteurs;
    return facteurs;
}

// As a new picture gets it: whole dots per inch, in dots per metre.
int pointsParMetre(double pointsParPouce)
{
    return static_cast<int>(std::lround(std::lround(pointsParPouce) * 100 / 2.54));
}
} // namespace

FacteursEcran FacteursEcran::courants()
{
    if (imposes())
        return *imposes();
    // The screen is read through Qt's properties: this library, and the command-line programs over it,
    // then load no Qt Gui, whose libraries cost more to load than a whole conversion of a small menu.
    const QCoreApplication *application = QCoreApplication::instance();
    const QObject *ecran = application ? application->property("primaryScreen").value<QObject *>() : nullptr;
    if (!ecran)
        return {};
    const double x = ecran->property("logicalDotsPerInchX").toDouble();
    const double y = ecran->property("logicalDotsPerInchY").toDouble();
    if (x <= 0 || y <= 0)
        return {};
    return {static_cast<float>(1440.0 / x), static_cast<float>(1440.0 / y), pointsParMetre(x),
            pointsParMetre(y)};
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
