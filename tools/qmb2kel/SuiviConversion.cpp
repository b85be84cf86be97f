/*
 * Links the conversion of one menu to its caller through callbacks. Status texts are dropped, but
 * their arrival, like each progress step and the moment before writing, serves as a point where
 * Arret is consulted. The check before writing then refuses by throwing Erreur, within what the
 * rules given at construction allow.
 */
#include "SuiviConversion.h"

#include "Arret.h"
#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"
#include "fichiers/NomsLocaux.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// A project is a ".kel" file, whatever its case, as on the desktops KEL runs on.
QString autreProjet(const QString &cheminProjet)
{
    const QFileInfo projet(cheminProjet);
    // The name comparison is exact although the extension's is not: beside Menu.kel, a file
    // menu.kel counts as another project.
    for (const EntreeDossier &entree : lireDossier(projet.path()))
        if (!entree.dossier && entree.nom.endsWith(QStringLiteral(".kel"), Qt::CaseInsensitive) &&
            entree.nom != projet.fileName())
            return entree.nom;
    return {};
}

} // namespace

SuiviConversion::SuiviConversion(Regles regles, Progression progression, Avertissement avertissement)
    : m_regles(regles), m_progression(std::move(progression)), m_avertissement(std::move(avertissement))
{
}

void SuiviConversion::mess(const QString &)
{
    Arret::verifier();
}

void SuiviConversion::progression(int faits, int total)
{
    Arret::verifier();
    // An empty std::function throws when called, so a caller without interest in progress may pass
    // none.
    if (m_progression)
        m_progression(faits, total);
}

void SuiviConversion::avantEcriture(const QString &cheminProjet)
{
    Arret::verifier();
    // Without a real output folder neither check below applies, the one on line feeds included.
    if (!m_regles.dossier)
        return;
    // Tested before forcer, so -f does not lift it; only -0 does.
    if (!m_regles.nul && cheminProjet.contains(u'\n'))
        throw Erreur(Echec::NomFichierIncorrect,
                     QStringLiteral("Le chemin du projet %1 contient un saut de ligne, qui couperait la "
                                    "liste des chemins écrits un par ligne : -0 les termine par un octet "
                                    "nul.")
                         .arg(citer(cheminProjet)));
    if (m_regles.forcer)
        return;
    if (const QString autre = autreProjet(cheminProjet); !autre.isEmpty())
        throw Erreur(Echec::AccesChemin,
                     QStringLiteral("Le dossier %1 contient déjà %2, le projet d'un autre menu : "
                                    "rien n'y est écrit (-f pour y écrire quand même).")
                         .arg(citer(QDir::toNativeSeparators(QFileInfo(cheminProjet).path())), citer(autre)));
}

void SuiviConversion::avertir(const QString &texte)
{
    if (m_avertissement)
        return m_avertissement(texte);
    std::fprintf(stderr, "Attention : %s\n", texte.toLocal8Bit().constData());
}

bool SuiviConversion::arretDemande() const
{
    // Only reads the signal, without going through Arret::verifier like the methods above, so the
    // answer comes back as a value.
    return Arret::signalRecu() != 0;
}
