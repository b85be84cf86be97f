#pragma once

#include "Export.h"

#include <optional>

// Twips per pixel of the primary screen: 1440 divided by its logical dots per inch, 15 at 96 dpi.
// Without a screen, 96 dpi. Tests impose other values, unequal ones included.
struct PLATEFORME_EXPORT FacteursEcran
{
    float horizontal = 15.0f;
    float vertical = 15.0f;

    // Twips turned into whole pixels, to the nearest.
    int pixelsX(float twips) const;
    int pixelsY(float twips) const;

    static FacteursEcran courants();
    static void imposer(std::optional<FacteursEcran> facteurs);
};
