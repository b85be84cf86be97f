#include "tKEL.h"

#include "BoiteMessage.h"
#include "Form1.h"
#include "Module1.h"
#include "RepTravail.h"
#include "ServiceConversion.h"
#include "TexteTravail.h"
#include "composants/Fabrique.h"
#include "signaux/SignauxFin.h"

#include <QApplication>
#include <QPointer>

namespace {

// Shows the conversion window modally, above its owner; its first paint starts the conversion.
QString executerDansFenetre(const TravailConversion &travail, QWidget *proprietaire)
{
    Convergo::Form1 fenetre(proprietaire);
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
    // The caller's window as the call comes: the conversion window and the boxes belong to it, also once
    // the conversion window has closed and no window is active any more (under Wayland a window without
    // an owner may fall behind it).
    const QPointer<QWidget> proprietaire = QApplication::activeWindow();
    RepTravail espace;
    const HoteConversion hote{
        [] { return Fabrique::creer<_Desarchiveur>(QString::fromLatin1(CLSID_Desarchiveur)); }, espace,
        [&](const TravailConversion &travail) { return executerDansFenetre(travail, proprietaire); }};
    try {
        // Refused before anything is made: the output folder ends up in the window's Tag.
        TexteTravail::verifierSansBarre(CheminRepSortie, QStringLiteral("dossier de sortie"));
        return convertir(hote, CheminFichierQMB, CheminRepSortie);
    } catch (const ErreurDesarchivage &erreur) {
        if (!SignauxFin::recu())
            BoiteMessage::montrer(demandeErreurArchive(erreur, proprietaire));
    } catch (...) {
        // A program asked to end (a logout) is not held by a box nobody will answer.
        if (!SignauxFin::recu())
            BoiteMessage::montrer(demandeErreur(erreurEnCours(), Modalite::Systeme, proprietaire));
    }
    return {};
}

QString tKEL::KELversQMB(QString &, QString &)
{
    BoiteMessage::montrer(demandeErreur(Erreur(Echec::ConversionImpossible), Modalite::Application,
                                        QApplication::activeWindow()));
    return {};
}
