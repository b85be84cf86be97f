#include "EcrivainProjet.h"

#include "FenetreConversion.h"
#include "LigneNombre.h"
#include "NomsConnus.h"
#include "Version.h"
#include "erreurs/Erreur.h"
#include "fichiers/EcritureAtomique.h"
#include "pagecode/PageCode.h"

#include <QFile>

#include <algorithm>
#include <climits>

namespace {

// The project file's name is the title: it must stay one plain name inside the output folder, of no more
// bytes than the file system takes for a name. Only the start of a long title is quoted.
// C0 control characters are refused too: a bare LF reaches the title through a Btn.ini whose lines end
// with LF alone, and the desktops the menus come from take none of them in a file name. They take DEL and
// the code page's undefined bytes, so those stay.
void verifierTitre(const QString &titre)
{
    const bool separateur = titre.contains(u'/') || std::any_of(titre.begin(), titre.end(),
                                                                [](QChar c) { return c.unicode() < 0x20; });
    if (!separateur && QFile::encodeName(titre + QStringLiteral(".kel")).size() <= NAME_MAX)
        return;
    constexpr qsizetype Cite = 60;
    const QString debut = titre.left(Cite) + (titre.size() > Cite ? QStringLiteral("…") : QString());
    throw Erreur(Echec::NomFichierIncorrect,
                 QStringLiteral("Le titre du menu %1 ne peut pas servir de nom de fichier : %2.")
                     .arg(citer(debut), separateur
                                            ? QStringLiteral("il contient %1 ou un caractère de contrôle")
                                                  .arg(citer(QStringLiteral("/")))
                                            : QStringLiteral("il est trop long")));
}

class Lignes
{
public:
    Lignes &operator<<(const QString &ligne)
    {
        m_texte += ligne;
        m_texte += QStringLiteral("\r\n");
        return *this;
    }
    const QString &texte() const { return m_texte; }

private:
    QString m_texte;
};

} // namespace

QString EcrivainProjet::verifier(const Menu &menu, const FichiersConnus &espace, const QString &repSortie)
{
    const QString fond = espace.chemin(NomsConnus::ImageNormale);
    if (fond.isEmpty())
        throw Erreur(
            Echec::FichierIntrouvable,
            QStringLiteral("L'image de fond %1 manque dans l'archive.").arg(citer(NomsConnus::ImageNormale)));
    m_images.taille(fond);
    verifierTitre(menu.Titre);
    return repSortie + menu.Titre + QStringLiteral(".kel");
}

void EcrivainProjet::ecrire(const Menu &menu, const FichiersConnus &espace, const QString &repSortie,
                            QString &CheminProjet, ProjetsEnAttente *enAttente)
{
    m_statut.mess(QStringLiteral("Copie de l'image de fond..."));
    const QString fond = espace.chemin(NomsConnus::ImageNormale);
    copierAtomiquement(fond, repSortie + NomsConnus::CopieFond, Durabilite::Differee);

    CheminProjet = repSortie + menu.Titre + QStringLiteral(".kel");

    Lignes kel;
    kel << QStringLiteral("[Format]") << QStringLiteral("Editeur=Convertisseur QMB --> KEL")
        << QStringLiteral("Version=%1.%2.%3")
               .arg(Version::Majeure)
               .arg(Version::Mineure)
               .arg(Version::Revision)
        << QStringLiteral("Fichier=1.1") << QStringLiteral("[Auteur]") << menu.Auteur << menu.Mail
        << menu.Page << QString() << QStringLiteral("[Général]") << NomsConnus::CopieFond;

    // The outer size of a conversion window whose inside is exactly the background picture.
    const QSize image = m_images.taille(fond);
    const float h = m_facteurs.horizontal;
    const float v = m_facteurs.vertical;
    const float exterieurLargeur =
        FenetreConversion::LargeurInterieureTwips + FenetreConversion::CadreLargeurPixels * h;
    const float exterieurHauteur =
        FenetreConversion::HauteurInterieureTwips + FenetreConversion::CadreHauteurPixels * v;
    kel << ligneNombre(exterieurLargeur + static_cast<float>(image.width()) * h -
                           FenetreConversion::LargeurInterieureTwips,
                       m_separateur)
        << ligneNombre(exterieurHauteur + static_cast<float>(image.height()) * v -
                           FenetreConversion::HauteurInterieureTwips,
                       m_separateur)
        << QStringLiteral("1");

    m_statut.mess(QStringLiteral("Icone..."));
    if (const QString icone = espace.chemin(NomsConnus::Icone); !icone.isEmpty()) {
        copierAtomiquement(icone, repSortie + NomsConnus::CopieIcone, Durabilite::Differee);
        kel << NomsConnus::CopieIcone;
    } else {
        kel << QStringLiteral("(pas d'icone pour ce menu)");
    }
    kel << QStringLiteral("'vide");

    m_statut.mess(QStringLiteral("Musique de fond..."));
    if (const QString musique = espace.chemin(NomsConnus::Musique); !musique.isEmpty()) {
        copierAtomiquement(musique, repSortie + NomsConnus::CopieMusique, Durabilite::Differee);
        kel << NomsConnus::CopieMusique;
    } else {
        kel << QString();
    }

    m_statut.mess(QStringLiteral("Filtre transparence..."));
    if (const QString filtre = espace.chemin(NomsConnus::Filtre); !filtre.isEmpty()) {
        copierAtomiquement(filtre, repSortie + NomsConnus::CopieFiltre, Durabilite::Differee);
        kel << QStringLiteral("[Autre]") << NomsConnus::CopieFiltre << QString();
        for (int n = 3; n <= 15; ++n)
            kel << QStringLiteral("'vide%1").arg(n);
    }

    for (const InfoBouton &bouton : menu.Boutons) {
        if (bouton.ImageNormale.isEmpty())
            continue;
        // The vertical position goes through the horizontal factor too, as KEL reads it.
        kel << QStringLiteral("[Bouton]") << ligneNombre(bouton.PosX * h, m_separateur)
            << ligneNombre(bouton.PosY * h, m_separateur) << bouton.ImageNormale << bouton.ImageSurvol
            << bouton.ImageClic << QStringLiteral("code") << QString() << QString() << QStringLiteral("'vide")
            << QStringLiteral("'vide") << QStringLiteral("'vide");
    }

    // The bitmaps and copies of this run reach the disk before the project takes its name, so that the
    // project never outlives a power cut without the files it names; nothing else is waited for.
    const QByteArray projet = PageCode::encoder(kel.texte());
    if (enAttente) {
        enAttente->retenir(CheminProjet, projet);
        return;
    }
    ProjetsEnAttente seul;
    seul.retenir(CheminProjet, projet);
    if (const auto echecs = seul.valider(); !echecs.empty())
        throw echecs.begin()->second;
}
