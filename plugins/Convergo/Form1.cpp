#include "Form1.h"

#include "CadreOutil.h"
#include "Conversion.h"
#include "FenetreConversion.h"
#include "TexteTravail.h"
#include "ecran/FacteursEcran.h"
#include "signaux/SignauxFin.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {
constexpr std::chrono::milliseconds DelaiSansAffichage{1000};
}

namespace Convergo {

// Its frame is its own (CadreOutil): a caption and no button.
Form1::Form1(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Conversion"));
    setModal(true);
    const FacteursEcran f = FacteursEcran::courants();
    auto *cadre = new CadreOutil(this, QSize(f.pixelsX(FenetreConversion::LargeurInterieureTwips),
                                             f.pixelsY(FenetreConversion::HauteurInterieureTwips)));
    Label1 = new QLabel(cadre->interieur());
    Label1->move(f.pixelsX(120), f.pixelsY(60));
    // The desktop's font may be taller than the line was drawn for: the underscores of file names show.
    Label1->setFixedHeight(std::max(f.pixelsY(195), Label1->fontMetrics().height()));
    if (const QScreen *ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
}

void Form1::mess(const QString &m)
{
    Label1->setText(m);
    Label1->adjustSize();
    // Painted now, not at the next screen refresh: the step that follows holds the event loop.
    Label1->repaint();
    QCoreApplication::processEvents();
    // The program is asked to end: the run stops here and unwinds as for any failure, so that its
    // workspace and temporary files go.
    if (SignauxFin::recu())
        throw Erreur(Echec::ConversionImpossible,
                     QStringLiteral("La conversion est interrompue : le programme se termine."));
}

bool Form1::arretDemande() const
{
    return SignauxFin::recu() != 0;
}

// The run starts once the window has been painted, so that it never shows black while the first steps
// hold the event loop.
bool Form1::event(QEvent *evenement)
{
    const bool resultat = QDialog::event(evenement);
    if (evenement->type() == QEvent::Paint && !Vu)
        QMetaObject::invokeMethod(this, &Form1::demarrer, Qt::QueuedConnection);
    return resultat;
}

void Form1::showEvent(QShowEvent *evenement)
{
    QDialog::showEvent(evenement);
    // A desktop that never shows the window (another workspace) must not leave the conversion waiting.
    QTimer::singleShot(DelaiSansAffichage, this, &Form1::demarrer);
}

void Form1::demarrer()
{
    if (Vu)
        return;
    Vu = true;
    LanceConv();
}

void Form1::LanceConv()
{
    m_cheminProjet.clear();
    m_echec.reset();
    m_termine = false;
    Conversion conversion(*this, FacteursEcran::courants(), QLocale::system().decimalPoint());
    try {
        m_cheminProjet = conversion.LanceConv(TexteTravail::lire(Tag));
    } catch (...) {
        // Nothing may cross Qt's event loop as an exception.
        m_echec = erreurEnCours();
    }
    m_termine = true;
    montrerLeProprietaire();
    accept();
}

void Form1::montrerLeProprietaire()
{
    QWidget *proprietaire = parentWidget() ? parentWidget()->window() : nullptr;
    if (proprietaire && proprietaire->isMinimized())
        proprietaire->setWindowState(proprietaire->windowState() & ~Qt::WindowMinimized);
}

// The window has no close button; neither Esc nor the desktop may close it before the run ends.
void Form1::closeEvent(QCloseEvent *evenement)
{
    if (m_termine)
        QDialog::closeEvent(evenement);
    else
        evenement->ignore();
}

void Form1::reject()
{
    if (m_termine)
        QDialog::reject();
}

} // namespace Convergo
