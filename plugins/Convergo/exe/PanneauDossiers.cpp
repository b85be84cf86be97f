/*
 * Links a drive list to a folder list and hands the result over by a signal. Choosing a drive
 * makes its root the folder list's current folder; opening folders there moves it further, and the
 * button emits that folder and hides the panel. The slide runs as a loop inside ouvrirEnGlissant
 * that processes events itself, so other handlers can run before it returns.
 */
#include "PanneauDossiers.h"

#include "BoiteMessage.h"
#include "ListeDossiers.h"
#include "ListeLecteurs.h"
#include "Placement.h"
#include "erreurs/CausesSysteme.h"
#include "fichiers/NomsLocaux.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <cerrno>
#include <cmath>

namespace Passerel {

namespace {

constexpr std::chrono::milliseconds PauseDuGlissement{10};

PanneauDossiers::Pause &pauseInstallee()
{
    static PanneauDossiers::Pause pause;
    return pause;
}

void marquerUnePause()
{
    if (const PanneauDossiers::Pause &pause = pauseInstallee())
        pause(PauseDuGlissement);
    else
        QThread::msleep(static_cast<unsigned long>(PauseDuGlissement.count()));
}

} // namespace

PanneauDossiers::PanneauDossiers(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    Drive1 = placer(new ListeLecteurs(this), "Drive1", 120, 120, 2175, 315);
    Dir1 = placer(new ListeDossiers(this), "Dir1", 120, 480, 2175, 2115);
    Command7 = placer(bouton(this, QStringLiteral("Valider")), "Command7", 1560, 2640, 735, 255);
    decrire(
        this, QStringLiteral("Choix du répertoire de sortie"),
        QStringLiteral("Un lecteur, puis un dossier ouvert dans la liste, devient le répertoire de sortie."));
    decrire(Drive1, QStringLiteral("Lecteurs"),
            QStringLiteral("Le lecteur dont la liste montre les dossiers."));
    // Under Linux Qt names a drop-down list after its current item, as GTK does, and a screen reader says
    // the label that points at it: the design shows none, so a hidden one names the drive list.
    auto *nomDrive1 = new QLabel(Drive1->accessibleName(), this);
    nomDrive1->setBuddy(Drive1);
    nomDrive1->hide();
    decrire(Drive1->view(), QStringLiteral("Liste des lecteurs"), QStringLiteral("Les volumes montés."));
    decrire(
        Dir1, QStringLiteral("Dossiers"),
        QStringLiteral("Le dossier ouvert, puis ses sous-dossiers : un double-clic ou Entrée en ouvre un."));
    decrire(Command7, QStringLiteral("Valider le dossier ouvert comme répertoire de sortie"),
            QStringLiteral(
                "Le dossier ouvert dans la liste devient le répertoire de sortie ; le panneau se ferme."));
    Dir1->setChemin(cheminAbsolu(QStringLiteral(".")));

    connect(Command7, &QPushButton::clicked, this, &PanneauDossiers::Command7_Click);
    // activated also fires when the same drive is picked again, which brings the folder list back
    // to that drive's root.
    connect(Drive1, &QComboBox::activated, this, &PanneauDossiers::Drive1_Change);
}

void PanneauDossiers::installerPause(Pause pause)
{
    pauseInstallee() = std::move(pause);
}

void PanneauDossiers::ouvrirEnGlissant()
{
    const FacteursEcran f = FacteursEcran::courants();
    // With f.horizontal at 15, a panel 160 pixels wide gives 2400 twips and steps of 60: the loop
    // runs 40 times, from 1 to 2341, and the last resize sets the full width.
    const auto largeurTwips = static_cast<qint16>(std::lround(width() * f.horizontal));
    // Folders made or removed since the panel last showed appear now.
    Dir1->setChemin(Dir1->chemin());
    // Narrowed before it shows, or the panel would flash at full width first.
    resize(0, height());
    show();
    const auto pas = static_cast<qint16>(std::lround(4 * f.horizontal));
    for (int largeur = 1; largeur <= largeurTwips; largeur += pas) {
        resize(f.pixelsX(static_cast<float>(largeur)), height());
        // Without this call nothing would be painted or clicked until the slide ended.
        QCoreApplication::processEvents();
        if (!window()->isVisible())
            return;
        marquerUnePause();
    }
    resize(f.pixelsX(largeurTwips), height());
}

// The result tells Form1::keyPressEvent whether Esc was used up here; on false the dialog handles
// it.
bool PanneauDossiers::fermerListeDesLecteurs()
{
    if (!Drive1->view()->isVisible())
        return false;
    Drive1->hidePopup();
    return true;
}

void PanneauDossiers::Command7_Click()
{
    emit choisi(Dir1->chemin());
    hide();
}

// On failure setChemin leaves the folder list as it was, so Command7 still hands over the previous
// folder.
void PanneauDossiers::Drive1_Change()
{
    if (Dir1->setChemin(Drive1->racine()))
        return;
    // A volume gone since the list was read, or one the user may not open.
    const QString racine = Drive1->racine();
    // A root that still exists is reported as access denied, one that no longer does as a missing
    // medium.
    const Erreur erreur =
        erreurSysteme(estDossier(racine) ? EACCES : ENOMEDIUM, QStringLiteral("En ouvrant"), racine);
    BoiteMessage::montrer(demandeErreurLecteur(erreur, window()));
}

} // namespace Passerel
