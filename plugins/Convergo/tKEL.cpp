#include "tKEL.h"

#include "BoiteMessage.h"
#include "Form1.h"
#include "Module1.h"
#include "RepTravail.h"
#include "ServiceConversion.h"
#include "TexteTravail.h"
#include "composants/Fabrique.h"

namespace {

// Shows the conversion window modally; its first activation runs the conversion.
QString executerDansFenetre(const TravailConversion &travail)
{
    Form1 fenetre;
    fenetre.Vu = false;
    fenetre.Tag = TexteTravail::ecrire(travail);
    fenetre.exec();
    if (fenetre.echec())
        throw *fenetre.echec();
    Module1::CheminProjet = fenetre.cheminProjet();
    return Module1::CheminProjet;
}

} // namespace

QString tKEL::Convergo(QString &CheminFichierQMB, QString &CheminRepSortie)
{
    RepTravail espace;
    const HoteConversion hote{
        [] { return Fabrique::creer<_Desarchiveur>(QString::fromLatin1(CLSID_Desarchiveur)); }, espace,
        executerDansFenetre};
    try {
        // Refused before anything is made: the output folder ends up in the window's Tag.
        TexteTravail::verifierSansBarre(CheminRepSortie, QStringLiteral("dossier de sortie"));
        return convertir(hote, CheminFichierQMB, CheminRepSortie);
    } catch (const ErreurDesarchivage &erreur) {
        BoiteMessage::montrer(demandeErreurArchive(erreur));
    } catch (const Erreur &erreur) {
        BoiteMessage::montrer(demandeErreur(erreur, Modalite::Systeme));
    } catch (const std::bad_alloc &) {
        BoiteMessage::montrer(demandeErreur(Erreur(Echec::MemoireInsuffisante), Modalite::Systeme));
    }
    return {};
}

QString tKEL::KELversQMB(QString &, QString &)
{
    BoiteMessage::montrer(demandeErreur(Erreur(Echec::ConversionImpossible), Modalite::Application));
    return {};
}
