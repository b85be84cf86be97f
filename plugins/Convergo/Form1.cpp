#include "Form1.h"

#include "Conversion.h"
#include "Module1.h"
#include "ecran/FacteursEcran.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QScreen>

#include <cmath>

namespace {
int pixels(float twips, float facteur)
{
    return static_cast<int>(std::lround(twips / facteur));
}
} // namespace

Form1::Form1(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Label1(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Conversion"));
    setModal(true);
    const FacteursEcran f = FacteursEcran::courants();
    resize(pixels(4635, f.horizontal), pixels(345, f.vertical));
    Label1->move(pixels(120, f.horizontal), pixels(60, f.vertical));
    Label1->setFixedHeight(pixels(195, f.vertical));
    if (const QScreen *ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
}

void Form1::mess(const QString &m)
{
    Label1->setText(m);
    Label1->adjustSize();
    QCoreApplication::processEvents();
}

bool Form1::event(QEvent *evenement)
{
    if (evenement->type() == QEvent::WindowActivate)
        demarrer();
    return QDialog::event(evenement);
}

void Form1::showEvent(QShowEvent *evenement)
{
    QDialog::showEvent(evenement);
    // A desktop that never activates the window must not leave the conversion waiting.
    QMetaObject::invokeMethod(this, &Form1::demarrer, Qt::QueuedConnection);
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
    m_echec.reset();
    m_termine = false;
    Conversion conversion(*this, FacteursEcran::courants(), QLocale::system().decimalPoint());
    try {
        conversion.LanceConv(Tag, Module1::CheminProjet);
    } catch (const Erreur &erreur) {
        m_echec = erreur;
    } catch (const std::bad_alloc &) {
        m_echec = Erreur(Echec::MemoireInsuffisante);
    }
    m_termine = true;
    accept();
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
