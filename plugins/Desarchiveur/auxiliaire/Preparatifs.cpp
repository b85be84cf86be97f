/*
 * Opens the converter at construction and lets a failure pass silently.
 */
#include "Preparatifs.h"

Preparatifs::Preparatifs() : m_locale("C.UTF-8"), m_conversion(iconv_open("UTF-8", "CP1252")) {}

Preparatifs::~Preparatifs()
{
    // A failed iconv_open left -1, which holds nothing to close.
    if (m_conversion != iconv_t(-1))
        iconv_close(m_conversion);
}
