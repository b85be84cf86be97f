#include "SuiviConversion.h"

#include "Arret.h"
#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {

// A project is a ".kel" file, whatever its case, as on the desktops KEL runs on.
QString autreProjet(const QString &cheminProjet)
{
    const QFileInfo projet(cheminProjet);
    const QStringList presents =
        projet.dir().entryList({QStringLiteral("*.kel")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &nom : presents)
        if (nom != projet.fileName())
            return nom;
    return {};
}

} // namespace

SuiviConversion::SuiviConversion(Usage usage, Progression progression, Avertissement avertissement)
    : m_usage(usage), m_progression(std::move(progression)), m_avertissement(std::move(avertissement))
{
}

void SuiviConversion::mess(const QString &m)
{
    Arret::verifier();
    // The run names each bitmap as it starts cutting it: "Découpage Bouton12_normal.bmp ...".
    static const QRegularExpression decoupage(QStringLiteral("^Découpage Bouton(\\d+)_"));
    if (const QRegularExpressionMatch bouton = decoupage.match(m); bouton.hasMatch()) {
        const auto index = bouton.captured(1).toULong();
        if (index < m_commences.size() && !m_commences.test(index)) {
            m_commences.set(index);
            signaler();
        }
    }
}

void SuiviConversion::avantEcriture(const Menu &menu, const QString &cheminProjet)
{
    Arret::verifier();
    m_total = menu.DernierBouton + 1;
    switch (m_usage) {
    case Usage::Examiner:
        m_menu = menu;
        throw LectureFinie();
    case Usage::Ecrire:
        if (const QString autre = autreProjet(cheminProjet); !autre.isEmpty())
            throw Erreur(
                Echec::AccesChemin,
                QStringLiteral("Le dossier %1 contient déjà %2, le projet d'un autre menu : "
                               "rien n'y est écrit (-f pour y écrire quand même).")
                    .arg(citer(QDir::toNativeSeparators(QFileInfo(cheminProjet).path())), citer(autre)));
        break;
    case Usage::EcrireParDessus:
        break;
    }
    signaler();
}

bool SuiviConversion::arretDemande() const
{
    return Arret::signalRecu() != 0;
}

void SuiviConversion::signaler()
{
    if (m_progression)
        m_progression(static_cast<int>(m_commences.count()), m_total);
}

void SuiviConversion::avertir(const QString &texte)
{
    if (m_avertissement)
        return m_avertissement(texte);
    std::fprintf(stderr, "Attention : %s\n", texte.toLocal8Bit().constData());
}
