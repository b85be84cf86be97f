#include "LigneEnPlace.h"

#include "Colonnes.h"

#include <QTextStream>

#include <algorithm>

namespace {

const QString Efface = QStringLiteral("\r\033[K");
// Narrower than this, a terminal is taken to be this wide.
constexpr int ColonnesMinimales = 20;

} // namespace

LigneEnPlace::LigneEnPlace(QTextStream &terminal, bool enPlace, std::function<int()> colonnes)
    : m_terminal(terminal), m_enPlace(enPlace), m_colonnes(std::move(colonnes))
{
}

bool LigneEnPlace::dessiner(const QString &debut, const QString &milieu, const QString &fin)
{
    if (!m_enPlace)
        return false;
    // The last column is left free: some terminals wrap as soon as it is written.
    const int largeur = std::max(m_colonnes(), ColonnesMinimales) - 1;
    const int place = largeur - colonnes(debut) - colonnes(fin);
    QString ligne = place >= 1 ? debut + eliderAuMilieu(milieu, place) + fin
                               : eliderAuMilieu(debut + milieu + fin, largeur);
    if (ligne == m_affichee)
        return false;
    m_terminal << (m_affichee.isEmpty() ? QString() : Efface) << ligne << Qt::flush;
    m_affichee = std::move(ligne);
    return true;
}

void LigneEnPlace::effacer()
{
    if (m_affichee.isEmpty())
        return;
    m_terminal << Efface << Qt::flush;
    m_affichee.clear();
}

void LigneEnPlace::ecrire(const QString &ligne)
{
    effacer();
    m_terminal << ligne << Qt::endl;
}
