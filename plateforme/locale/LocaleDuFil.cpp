/*
 * Switches the calling thread's locale on construction and restores it on destruction, so both
 * must happen on the same thread.
 */
#include "LocaleDuFil.h"

LocaleDuFil::LocaleDuFil(const char *nom) : m_locale(newlocale(LC_CTYPE_MASK, nom, locale_t(nullptr)))
{
    if (valide())
        m_precedente = uselocale(m_locale);
}

LocaleDuFil::~LocaleDuFil()
{
    if (!valide())
        return;
    // The thread must leave the locale before it is freed.
    uselocale(m_precedente);
    freelocale(m_locale);
}
