#include "tKEL.h"

#include "BoiteMessage.h"
#include "Form1.h"
#include "Module1.h"
#include "RepTravail.h"
#include "ServiceConversion.h"
#include "composants/Fabrique.h"

#include <QApplication>
#include <QPointer>

namespace {

// Shows the conversion window modally, above its owner; its first paint starts the conversion.
QString executerDansFenetre(const QString &texteTravail, QWidget *proprietaire)
{
    Form1 fenetre(proprietaire);
    fenetre.Vu = false;
    fenetre.Tag = texteTravail;
    fenetre.exec();
    if (fenetre.echec())
        throw *fenetre.echec();
    return Module1::CheminProjet;
}

void montrer(DemandeMessage demande, QWidget *proprietaire)
{
    demande.proprietaire = proprietaire;
    BoiteMessage::montrer(demande);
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
        [&](const QString &texteTravail) { return executerDansFenetre(texteTravail, proprietaire); }};
    try {
        return convertir(hote, CheminFichierQMB, CheminRepSortie);
    } catch (const ErreurDesarchivage &erreur) {
        montrer({erreur.description(), QStringLiteral("Erreur !"), Icone::Erreur, Boutons::Ok, Reponse::Ok,
                 Modalite::Application},
                proprietaire);
    } catch (const Erreur &erreur) {
        montrer(demandeErreur(erreur, Modalite::Systeme), proprietaire);
    } catch (const std::bad_alloc &) {
        montrer(demandeErreur(Erreur(Echec::MemoireInsuffisante), Modalite::Systeme), proprietaire);
    }
    return {};
}

QString tKEL::KELversQMB(QString &, QString &)
{
    montrer(demandeErreur(Erreur(Echec::ConversionImpossible), Modalite::Application),
            QApplication::activeWindow());
    return {};
}
