/*
 * Turns a request into a QMessageBox, runs it until the user answers, and maps the button pressed
 * back to a Reponse.
 */
#include "BoiteMessageQt.h"

#include <QMessageBox>

namespace {

QMessageBox::Icon iconeQt(Icone icone)
{
    switch (icone) {
    case Icone::Question:
        return QMessageBox::Question;
    case Icone::Information:
        return QMessageBox::Information;
    case Icone::Erreur:
        break;
    }
    // Reached by Erreur through its break, and by a value outside the enum.
    return QMessageBox::Critical;
}

} // namespace

Reponse BoiteMessageQt::afficher(const DemandeMessage &demande)
{
    QMessageBox boite(iconeQt(demande.icone), demande.titre, demande.texte, QMessageBox::NoButton,
                      demande.proprietaire);
    boite.setWindowModality(Qt::ApplicationModal);
    if (demande.modalite == Modalite::Systeme)
        boite.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (demande.boutons == Boutons::OuiNon) {
        boite.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Only Non selects No: a request that leaves parDefaut at Ok gets Yes as its default
        // button.
        boite.setDefaultButton(demande.parDefaut == Reponse::Non ? QMessageBox::No : QMessageBox::Yes);
    } else {
        boite.setStandardButtons(QMessageBox::Ok);
    }
    switch (boite.exec()) {
    case QMessageBox::Yes:
        return Reponse::Oui;
    case QMessageBox::No:
        return Reponse::Non;
    // A box with the OK button alone ends here, however it is dismissed.
    default:
        return Reponse::Ok;
    }
}
