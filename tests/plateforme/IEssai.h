#pragma once

#include "composants/Composant.h"

#include <QString>

// The interface of the test component. Each object tells which class it was created as, so that a test
// sees its call reach the library and the right class answer.
class IEssai : public Composant
{
public:
    static constexpr const char *Identite = "Passerel.IEssai";

    virtual QString classe() const = 0;
};

namespace Essai {
inline constexpr const char *ClassePremiere = "Passerel.Essai.Premiere";
inline constexpr const char *ClasseSeconde = "Passerel.Essai.Seconde";
} // namespace Essai
