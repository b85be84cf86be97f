#include "FinSurSignal.h"

#include "signaux/SignauxFin.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <vector>

namespace {

// Every dialog open, a message box or a file dialog above the window included, is closed: each modal loop
// ends, the handler that opened it goes on to its end, and no box opens any more (BoiteMessage). A
// conversion under way stops at its next status text.
void toutFermer()
{
    std::vector<QPointer<QDialog>> ouverts;
    for (QWidget *fenetre : QApplication::topLevelWidgets())
        if (auto *dialogue = qobject_cast<QDialog *>(fenetre); dialogue && dialogue->isVisible())
            ouverts.emplace_back(dialogue);
    for (const QPointer<QDialog> &dialogue : ouverts)
        if (dialogue)
            dialogue->reject();
}

} // namespace

int executerJusquALaFin(QDialog &fenetre)
{
    EcouteSignauxFin signaux;
    QObject::connect(&signaux, &EcouteSignauxFin::arrive, &fenetre, [&fenetre] {
        toutFermer();
        fenetre.reject();
    });
    fenetre.exec();
    return SignauxFin::recu();
}
