#include "Preparatifs.h"

#include <cstdlib>
#include <ctime>

Preparatifs::Preparatifs(const char *locale) : m_locale(locale), m_conversion(iconv_open("UTF-8", "CP1252"))
{
    // libarchive turns ZIP's local times into dates through the time zone, which the system's zone would
    // have read from its file at every entry. The dates are not kept: a zone that needs no file will do.
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
}

Preparatifs::~Preparatifs()
{
    // A failed iconv_open left -1, which holds nothing to close.
    if (m_conversion != iconv_t(-1))
        iconv_close(m_conversion);
}
