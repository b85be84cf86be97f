#pragma once

#include "Export.h"

#include <optional>

// What the primary screen tells the conversion: twips per pixel (1440 divided by its logical dots per
// inch, 15 at 96 dpi) and the resolution a new picture gets, which every bitmap's header carries (its
// dots per inch rounded, in dots per metre). Without a screen, 96 dpi. Tests impose other values,
// unequal ones included.
struct PLATEFORME_EXPORT FacteursEcran
{
    float horizontal = 15.0f;
    float vertical = 15.0f;
    int pointsParMetreX = 3780;
    int pointsParMetreY = 3780;

    // Twips turned into whole pixels, to the nearest.
    int pixelsX(float twips) const;
    int pixelsY(float twips) const;

    static FacteursEcran courants();
    static void imposer(std::optional<FacteursEcran> facteurs);
};
