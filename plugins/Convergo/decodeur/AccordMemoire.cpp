/*
 * Counts the bytes held against a limit that can change, and blocks a taker until its share fits.
 */
#include "AccordMemoire.h"

void AccordMemoire::fixer(std::int64_t octets)
{
    const std::lock_guard verrou(m_verrou);
    m_accorde = octets;
    m_libere.notify_all();
}

void AccordMemoire::prendre(std::int64_t octets)
{
    std::unique_lock verrou(m_verrou);
    m_libere.wait(verrou, [&] { return m_tenu == 0 || m_tenu + octets <= m_accorde; });
    m_tenu += octets;
}

void AccordMemoire::rendre(std::int64_t octets)
{
    const std::lock_guard verrou(m_verrou);
    m_tenu -= octets;
    // Waiters ask for different amounts, so all wake and test again.
    m_libere.notify_all();
}
