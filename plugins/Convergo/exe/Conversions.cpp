/*
 * Carries the window's fields through to a converted project and on to KEL. Both paths make a
 * folder, convert into it and stop quietly on an empty project path. One then starts KEL directly;
 * the other completes and checks its fields first, and asks before starting it.
 */
#include "Conversions.h"

#include "Actions.h"
#include "BoiteMessage.h"
#include "Disposition.h"
#include "TexteNom.h"
#include "erreurs/Erreur.h"

namespace Passerel {

namespace {
const QString Reussite = QStringLiteral("Conversion effectuée avec succès !");
}

void ouvrirAvecKEL(const QString &fichierQmb, const QString &cheminKEL)
{
    const QString projet = convertirDansNouveauDossier(fichierQmb, RepTempExe(), Dossier::Temporaire);
    if (!projet.isEmpty())
        lancerKEL(cheminKEL, projet);
}

void convertirDansDossier(const TexteNom &Text2, TexteNom &Text3, QLineEdit &Text4, const QString &cheminKEL,
                          QWidget *fenetre)
{
    // Each completion is read back from its box: what the box shows is what is used.
    if (const QString dossier = Text3.nomSaisi(); !dossier.endsWith(u'/'))
        Text3.afficherNom(dossier + u'/');
    if (Text4.text().isEmpty())
        Text4.setText(Disposition::SansNom);
    // Only one folder level is created, so a name such as « a/b » would point into a folder « a »
    // that may not exist.
    if (Text4.text().contains(u'/'))
        throw Erreur(
            Echec::NomFichierIncorrect,
            QStringLiteral("Le nom du projet %1 ne peut pas contenir « / ».").arg(citer(Text4.text())));
    // With « /tmp/sortie » and an empty name, the boxes now hold « /tmp/sortie/ » and « Sans nom
    // », which gives « /tmp/sortie/Sans nom/ ».
    const QString projet = convertirDansNouveauDossier(
        Text2.nomSaisi(), Text3.nomSaisi() + Text4.text() + u'/', Dossier::Projet);
    if (projet.isEmpty())
        return;
    if (cheminKEL.isEmpty()) {
        BoiteMessage::montrer({Reussite, Disposition::Titre, Icone::Information, Boutons::Ok, Reponse::Ok,
                               Modalite::Application, fenetre});
        return;
    }
    // KEL cannot be asked to start minimized on X11 or Wayland: it starts as the desktop decides.
    const DemandeMessage question{Reussite + QStringLiteral("\n\nOuvrir le projet ?"),
                                  Disposition::Titre,
                                  Icone::Question,
                                  Boutons::OuiNon,
                                  Reponse::Oui,
                                  Modalite::Application,
                                  fenetre};
    // Any answer but Oui leaves the converted project in its folder, unopened.
    if (BoiteMessage::montrer(question) == Reponse::Oui)
        lancerKEL(cheminKEL, projet);
}

} // namespace Passerel
