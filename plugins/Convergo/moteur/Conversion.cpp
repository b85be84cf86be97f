/*
 * Turns the Btn.ini of a menu into a project file and its bitmaps. LanceConv takes the lines
 * through a single reader, so each button header must be followed at once by the four values that
 * lireValeur consumes, and the button's bitmaps are requested from those values. The run then goes
 * as far as travail.portee allows: reading returns early, checking decodes the pictures, and
 * writing first shows its targets to a Livraison. Refusals leave as Erreur exceptions, which is
 * why the checks stand ahead of the writes.
 */
#include "Conversion.h"

#include "AvisBtnIni.h"
#include "Decoupe.h"
#include "EcrivainProjet.h"
#include "ImagesEtat.h"
#include "LecteurLignes.h"
#include "Nombres.h"
#include "NomsConnus.h"
#include "Textes.h"
#include "erreurs/CausesSysteme.h"
#include "erreurs/Erreur.h"
#include "fichiers/FichiersConnus.h"
#include "fichiers/Livraison.h"
#include "fichiers/NomsLocaux.h"
#include "pagecode/PageCode.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A real Btn.ini holds a few kilobytes. It is read whole, bytes then text, so a larger one is refused
// before it can take memory: an archive of a megabyte may expand to a gigabyte.
constexpr qint64 TailleMaxBtnIni = qint64(16) << 20;

QString lireBtnIni(const FichiersConnus &espace, const QString &repTravail, const QString &nom,
                   Statut &statut)
{
    // An empty path is how the workspace says that it has no such file; the rest of this block
    // only looks for the most useful reason to give.
    const QString chemin = espace.chemin(nom);
    if (chemin.isEmpty()) {
        // Not found may be not reachable: a workspace whose path leaves no room for the name, for one.
        const QString aLaRacine = QDir(repTravail).filePath(nom);
        struct stat etat = {};
        if (::stat(octetsDuNom(aLaRacine).constData(), &etat) != 0 && errno != ENOENT)
            throw erreurSysteme(errno, QStringLiteral("En lisant"), aLaRacine);
        // The most common packing mistake: the archive holds the menu's folder instead of its content.
        const QString dossier = dossierDeBtnIni(repTravail);
        throw Erreur(Echec::FichierIntrouvable,
                     dossier.isEmpty()
                         ? QStringLiteral("%1 manque dans l'archive.").arg(citer(nom))
                         : QStringLiteral("%1 manque à la racine de l'archive ; l'archive le contient "
                                          "dans %2 : compressez le contenu du dossier, pas le "
                                          "dossier.")
                               .arg(citer(nom), citer(dossier)));
    }
    QFile fichier;
    const int fd = ::open(octetsDuNom(chemin).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw erreurSysteme(errno, QStringLiteral("En lisant"), chemin);
    // The QFile owns the descriptor from here on and closes it on every way out, the size refusal
    // below included.
    fichier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (fichier.size() > TailleMaxBtnIni)
        throw Erreur(Echec::Depassement, QStringLiteral("%1 fait %2 octets ; un menu en compte au plus %3.")
                                             .arg(citer(nom))
                                             .arg(fichier.size())
                                             .arg(TailleMaxBtnIni));
    const QByteArray octets = fichier.readAll();
    // The warning is drawn from the raw bytes, so it has to come before they are decoded to text.
    avertirCodage(octets, statut);
    return PageCode::decoder(octets);
}

// The four lines after a button header, taken by position: their keys are not compared, only dropped.
qint16 lireValeur(LecteurLignes &lignes, qsizetype aSauter, const QString &entete, int ligneEntete,
                  const QString &separateur)
{
    // Tested before each of the four reads: a header on the last line of the file is refused here,
    // under the header's own line number, instead of reading past the end.
    if (lignes.fin())
        throw Erreur(Echec::LectureAuDelaFin,
                     QStringLiteral("Btn.ini se termine avant la fin du bouton %1 (ligne %2).")
                             .arg(citerLigne(entete))
                             .arg(ligneEntete) +
                         noteFinsDeLigne(entete));
    const QString ligne = lignes.lire();
    // The key goes by its length alone: with aSauter at 5, "PosX=120" leaves "120", and so would
    // any other five characters in front of the number.
    const NombreLu nombre = lireEntier16(ligne.mid(aSauter), separateur);
    const QString ou =
        QStringLiteral("Ligne %1 de Btn.ini : %2").arg(lignes.numeroAffiche()).arg(citerLigne(ligne));
    switch (nombre.statut) {
    case NombreLu::Statut::Lu:
        return nombre.valeur;
    case NombreLu::Statut::HorsLimites:
        throw Erreur(Echec::Depassement,
                     ou + QStringLiteral(" sort des limites de -32768 à 32767.") + noteFinsDeLigne(ligne));
    case NombreLu::Statut::Illisible:
        break;
    }
    throw Erreur(Echec::TypeIncompatible,
                 ou + QStringLiteral(" ne se lit pas comme un nombre.") + noteFinsDeLigne(ligne));
}

} // namespace

QString Conversion::LanceConv(const TravailConversion &travail)
{
    const QString &repSortie = travail.repSortie;

    // Done before anything can throw, so that menu() does not show an earlier run's buttons after
    // a failure.
    m_menu = Menu();
    bool modeParametres = false;
    ImagesEtat images([this] { return m_statut.arretDemande(); });
    Decoupeur decoupeur(m_statut, images, m_facteurs);
    m_statut.mess(QStringLiteral("Lecture du fichier..."));
    const FichiersConnus espace(travail.repTravail);
    LecteurLignes lignes(lireBtnIni(espace, travail.repTravail, NomsConnus::BtnIni, m_statut));

    const struct
    {
        QString prefixe;
        QString Menu::*valeur;
    } parametres[] = {{QStringLiteral("Title="), &Menu::Titre},
                      {QStringLiteral("Author="), &Menu::Auteur},
                      {QStringLiteral("Mail="), &Menu::Mail},
                      {QStringLiteral("Page="), &Menu::Page}};
    const QString Param = QStringLiteral("[Param]");

    // Title and the other parameters count only between [Param] and the next button header; when
    // one is repeated, the last line wins. Any other line that starts with a bracket opens a
    // button, whatever its name, and lines outside both cases are ignored.
    while (!lignes.fin()) {
        const QString ligne = lignes.lire();
        if (ligne == Param)
            modeParametres = true;
        if (modeParametres)
            for (const auto &parametre : parametres)
                if (gauche(ligne, parametre.prefixe))
                    m_menu.*parametre.valeur = ligne.mid(parametre.prefixe.size());
        if (!gauche(ligne, QStringLiteral("[")) || ligne == Param)
            continue;

        // Kept now because the four reads below move the reader on, while their messages must
        // still name the header's line.
        const int ligneEntete = lignes.numeroAffiche();
        // DernierBouton is the index of the last button read. Once it equals the last slot of
        // Boutons the array is full, and the increment below would index past its end.
        if (m_menu.DernierBouton == static_cast<qint16>(m_menu.Boutons.size() - 1))
            throw Erreur(
                Echec::IndiceHorsLimites,
                QStringLiteral("Un menu compte au plus %1 boutons : %2 (ligne %3) en serait un de trop.")
                    .arg(m_menu.Boutons.size())
                    .arg(citerLigne(ligne))
                    .arg(ligneEntete));
        const qint16 index = ++m_menu.DernierBouton;
        modeParametres = false;
        InfoBouton &bouton = m_menu.Boutons[static_cast<size_t>(index)];
        // These four calls each consume a line, so their order is the file format's order:
        // swapping two of them would swap the values without any error.
        bouton.PosX = lireValeur(lignes, 5, ligne, ligneEntete, m_separateur);
        bouton.PosY = lireValeur(lignes, 5, ligne, ligneEntete, m_separateur);
        bouton.Largeur = lireValeur(lignes, 6, ligne, ligneEntete, m_separateur);
        bouton.Hauteur = lireValeur(lignes, 7, ligne, ligneEntete, m_separateur);

        // The index makes the file names unique within the output folder: the button at index 0
        // gets Bouton0_normal.bmp, Bouton0_survol.bmp and Bouton0_clc.bmp.
        const QString prefixeNom = QStringLiteral("Bouton%1_").arg(index);
        // Returns false, leaving the field untouched, when the menu has no such picture. The name
        // is stored only after CreerImage has accepted the zone. The destination is joined without
        // a separator, so repSortie must already end with one.
        const auto couper = [&](const QString &image, const QString &suffixe, QString InfoBouton::*champ) {
            const QString source = espace.chemin(image);
            if (source.isEmpty())
                return false;
            const QString nom = prefixeNom + suffixe;
            decoupeur.CreerImage(source, bouton.PosX, bouton.PosY, bouton.Largeur, bouton.Hauteur,
                                 repSortie + nom);
            bouton.*champ = nom;
            return true;
        };
        couper(NomsConnus::ImageNormale, QStringLiteral("normal.bmp"), &InfoBouton::ImageNormale);
        couper(NomsConnus::ImageSurvol, QStringLiteral("survol.bmp"), &InfoBouton::ImageSurvol);
        // Without a click picture the button reuses the name of its hover bitmap, so the hover
        // call must come first; that name stays unset if the hover picture is missing too.
        if (!couper(NomsConnus::ImageClic, QStringLiteral("clc.bmp"), &InfoBouton::ImageClic))
            bouton.ImageClic = bouton.ImageSurvol;
        decoupeur.boutonLu();
    }

    if (m_menu.Titre.isEmpty())
        m_statut.avertir(QStringLiteral("le menu n'a pas de titre (%1) : le projet sera le fichier caché %2.")
                             .arg(citer(QStringLiteral("Title=")), citer(QStringLiteral(".kel"))));
    // Everything that can refuse the menu has been checked: only now is anything written.
    EcrivainProjet projet(m_statut, images, m_facteurs, m_separateur);
    const QString prevu = projet.verifier(m_menu, espace, repSortie);
    decoupeur.lireEntiere(espace.chemin(NomsConnus::ImageNormale));
    // Reading ends before avantEcriture is called, so the caller hears of a coming write only for
    // the other two scopes.
    if (travail.portee == Portee::Lire)
        return prevu;
    m_statut.avantEcriture(prevu);
    if (travail.portee == Portee::Verifier) {
        decoupeur.decoder();
        return prevu;
    }
    // Bitmaps and project files are gathered in one list, so that the delivery can refuse any of
    // them before the first is written.
    std::vector<Livraison::Cible> cibles = decoupeur.cibles();
    projet.ajouterCibles(espace, repSortie, cibles);
    std::optional<Livraison> propre;
    // A delivery supplied by the caller is used as it is; otherwise one is built in propre, which
    // lives to the end of the function and so outlasts the reference.
    Livraison &livraison = travail.livraison
                               ? *travail.livraison
                               : propre.emplace(Livraison::SiEchec::GarderNouveaux,
                                                Livraison::DossierNeuf::Direct, Livraison::Attente::Avancee);
    livraison.tenir(repSortie);
    livraison.verifier(cibles);
    decoupeur.ecrire(livraison);
    // The bitmaps reach the disk while the copies are made.
    livraison.avancerDurabilite();
    QString cheminProjet;
    projet.ecrire(m_menu, espace, repSortie, cheminProjet, livraison);
    // Only a delivery created here is completed here. With the caller's own, livrer() is left to
    // the caller, who may have more to put in it.
    if (propre)
        propre->livrer();
    return cheminProjet;
}
