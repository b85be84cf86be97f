#pragma once

#include <QFrame>

#include <chrono>
#include <functional>

class ListeDossiers;
class ListeLecteurs;
class QPushButton;

namespace Passerel {

// The folder picker panel Picture2: the drive list Drive1, the folder list Dir1 and its "Valider",
// Command7. Hidden until it slides open; Command7 hands over the folder opened in the list and hides it.
class PanneauDossiers : public QFrame
{
    Q_OBJECT

public:
    explicit PanneauDossiers(QWidget *parent);

    // The slide: the panel opens by widening from its left edge, 4 screen pixels at a time, up to the
    // width it had, with a pause after each step. Events run between steps, so a click may hide the panel
    // or start another slide meanwhile; the slide stops when the window closes.
    void ouvrirEnGlissant();
    // Closes the drive list if it is open, and says whether it was.
    bool fermerListeDesLecteurs();

    // What pauses between two steps of the slide: 10 ms of sleep, which paces the slide as the design
    // does. Tests count the pauses instead of waiting; an empty function puts the sleep back.
    using Pause = std::function<void(std::chrono::milliseconds)>;
    static void installerPause(Pause pause);

signals:
    // The folder list's current folder, without a final "/" unless it is the root.
    void choisi(const QString &dossier);

private:
    void Command7_Click();
    void Drive1_Change();

    ListeLecteurs *Drive1;
    ListeDossiers *Dir1;
    QPushButton *Command7;
};

} // namespace Passerel
