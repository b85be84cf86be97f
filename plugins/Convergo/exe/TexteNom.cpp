/*
 * Keeps the name as read beside its displayed form, and returns it while the two still match.
 */
#include "TexteNom.h"

#include "erreurs/Catalogue.h"

void TexteNom::afficherNom(const QString &nom)
{
    m_nom = nom;
    setText(visible(nom));
}

QString TexteNom::nomSaisi() const
{
    return !m_nom.isNull() && visible(m_nom) == text() ? m_nom : text();
}
