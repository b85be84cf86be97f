#pragma once

#include <locale.h>

// Puts the calling thread under a UTF-8 LC_CTYPE while it lives. libarchive converts entry names to the
// thread's character set, so without it the names read would depend on the process locale.
class LocaleUtf8
{
public:
    // Throws Erreur when the system has no C.UTF-8 locale.
    LocaleUtf8();
    ~LocaleUtf8();
    LocaleUtf8(const LocaleUtf8 &) = delete;
    LocaleUtf8 &operator=(const LocaleUtf8 &) = delete;

private:
    locale_t m_utf8;
    locale_t m_precedente;
};
