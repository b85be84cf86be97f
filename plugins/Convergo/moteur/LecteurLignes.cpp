/*
 * Cuts one line per call, moving a cursor past its terminator.
 */
#include "LecteurLignes.h"

QString LecteurLignes::lire()
{
    const qsizetype cr = m_contenu.indexOf(u'\r', m_position);
    const qsizetype finLigne = cr < 0 ? m_contenu.size() : cr;
    QString ligne = m_contenu.mid(m_position, finLigne - m_position);
    m_position = finLigne;
    if (cr >= 0) {
        ++m_position;
        if (m_position < m_contenu.size() && m_contenu.at(m_position) == u'\n')
            ++m_position;
    }
    ++m_numero;
    // Added one call late: LFs inside the line just returned must not shift its own displayed
    // number.
    m_lfAvant += m_lfDerniere;
    m_lfDerniere = static_cast<int>(ligne.count(u'\n'));
    return ligne;
}
