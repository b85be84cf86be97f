#pragma once

#include "locale/LocaleDuFil.h"

#include <iconv.h>

// What the unpacking loads from the system files on first use, loaded while they can still be read and
// held for the life of the helper: once confined, it reads nothing but the archive and its workspace. Its
// time zone needs no file.
class Preparatifs
{
public:
    explicit Preparatifs(const char *locale);
    ~Preparatifs();
    Preparatifs(const Preparatifs &) = delete;
    Preparatifs &operator=(const Preparatifs &) = delete;

private:
    // The locale's tables stay loaded while one locale object uses them.
    LocaleDuFil m_locale;
    // The conversion module of ZIP names in the Western code page stays loaded while one conversion is open.
    iconv_t m_conversion;
};
