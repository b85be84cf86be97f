#include "EcrivainProjet.h"

#include "FenetreConversion.h"
#include "LigneNombre.h"
#include "NomsConnus.h"
#include "Version.h"
#include "erreurs/Erreur.h"
#include "fichiers/NomsLocaux.h"
#include "pagecode/PageCode.h"

#include <QFileInfo>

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
    if (!separateur && octetsDuNom(titre + QStringLiteral(".kel")).size() <= NAME_MAX)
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

// What the menu may hold that the project takes a copy of, under the name KEL expects, and the status
// shown while it is copied; the background first.
struct Copie
{
    const QString &source;
    const QString &nom;
    const char *etat;
};
const Copie Fond{NomsConnus::ImageNormale, NomsConnus::CopieFond, "Copie de l'image de fond..."};
const Copie Icone{NomsConnus::Icone, NomsConnus::CopieIcone, "Icone..."};
const Copie Musique{NomsConnus::Musique, NomsConnus::CopieMusique, "Musique de fond..."};
const Copie Filtre{NomsConnus::Filtre, NomsConnus::CopieFiltre, "Filtre transparence..."};
const Copie *const Copies[] = {&Fond, &Icone, &Musique, &Filtre};

QString cheminProjet(const QString &repSortie, const Menu &menu)
{
    return repSortie + menu.Titre + QStringLiteral(".kel");
}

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
    m_cheminProjet = cheminProjet(repSortie, menu);
    return m_cheminProjet;
}

void EcrivainProjet::ajouterCibles(const FichiersConnus &espace, const QString &repSortie,
                                   std::vector<Livraison::Cible> &cibles) const
{
    for (const Copie *copie : Copies)
        if (const QString chemin = espace.chemin(copie->source); !chemin.isEmpty())
            cibles.push_back({repSortie + copie->nom, QFileInfo(chemin).size()});
    // Its lines are a few kilobytes: 101 buttons of 12 lines of a few bytes.
    constexpr qint64 TailleProjet = qint64(64) << 10;
    cibles.push_back({m_cheminProjet, TailleProjet});
}

void EcrivainProjet::ecrire(const Menu &menu, const FichiersConnus &espace, const QString &repSortie,
                            QString &CheminProjet, Livraison &livraison)
{
    // Whether the menu has it and it was copied.
    const auto copier = [&](const Copie &copie) {
        m_statut.mess(QString::fromUtf8(copie.etat));
        const QString source = espace.chemin(copie.source);
        if (!source.isEmpty())
            livraison.copier(repSortie + copie.nom, source);
        return !source.isEmpty();
    };
    copier(Fond);
    CheminProjet = cheminProjet(repSortie, menu);

    Lignes kel;
    kel << QStringLiteral("[Format]") << QStringLiteral("Editeur=Convertisseur QMB --> KEL")
        << QStringLiteral("Version=%1.%2.%3")
               .arg(Version::Majeure)
               .arg(Version::Mineure)
               .arg(Version::Revision)
        << QStringLiteral("Fichier=1.1") << QStringLiteral("[Auteur]") << menu.Auteur << menu.Mail
        << menu.Page << QString() << QStringLiteral("[Général]") << Fond.nom;

    // The outer size of a conversion window whose inside is exactly the background picture.
    const QSize image = m_images.taille(espace.chemin(Fond.source));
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

    kel << (copier(Icone) ? Icone.nom : QStringLiteral("(pas d'icone pour ce menu)"))
        << QStringLiteral("'vide");
    kel << (copier(Musique) ? Musique.nom : QString());
    if (copier(Filtre)) {
        kel << QStringLiteral("[Autre]") << Filtre.nom << QString();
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

    livraison.ecrireProjet(CheminProjet, PageCode::encoder(kel.texte()));
}
