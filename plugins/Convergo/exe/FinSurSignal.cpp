/*
 * Runs the dialog modally, with an arriving signal turned into a rejection of it.
 */
#include "FinSurSignal.h"

#include "signaux/SignauxFin.h"

#include <QDialog>

int executerJusquALaFin(QDialog &fenetre)
{
    SignauxFin signaux;
    QObject::connect(&signaux, &SignauxFin::arrive, &fenetre, &QDialog::reject);
    fenetre.exec();
    return SignauxFin::recu();
}
