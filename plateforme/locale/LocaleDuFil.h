#pragma once

#include "Export.h"

#include <locale.h>

// Puts the calling thread under another LC_CTYPE while it lives, then gives the thread back its own.
// libarchive converts entry names with the thread's character set, so reading and writing archives pick
// theirs here rather than depend on the process locale.
class PLATEFORME_EXPORT LocaleDuFil
{
public:
    explicit LocaleDuFil(const char *nom);
    ~LocaleDuFil();
    LocaleDuFil(const LocaleDuFil &) = delete;
    LocaleDuFil &operator=(const LocaleDuFil &) = delete;

    // False when the system has no such locale; the thread then keeps its own.
    bool valide() const { return m_locale != locale_t(nullptr); }

private:
    locale_t m_locale;
    locale_t m_precedente = locale_t(nullptr);
};
