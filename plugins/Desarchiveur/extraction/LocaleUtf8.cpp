/*
 * Puts the calling thread under a UTF-8 character locale for the object's lifetime, then restores
 * the previous one.
 */
#include "LocaleUtf8.h"

#include "erreurs/Erreur.h"

LocaleUtf8::LocaleUtf8() : m_utf8(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr)))
{
    if (m_utf8 == locale_t(nullptr))
        throw Erreur(
            Echec::ArchiveIllisible,
            QStringLiteral("Le système ne fournit pas le jeu de caractères UTF-8 (locale C.UTF-8)."));
    m_precedente = uselocale(m_utf8);
}

LocaleUtf8::~LocaleUtf8()
{
    // Comes first, because a locale still in use must not be freed.
    uselocale(m_precedente);
    freelocale(m_utf8);
}
