/*
 * Filters the window's drag events through fichierQmb, once as the drag enters and again at the
 * drop, and emits depose with the path found.
 */
#include "DeposeMenu.h"

#include "fichiers/NomsLocaux.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QWidget>

DeposeMenu::DeposeMenu(QWidget *fenetre) : QObject(fenetre)
{
    // A line edit would take the drop itself; with its acceptance off, Qt looks to the parent
    // widgets. Only boxes that exist now are found, so the window must be laid out first.
    for (QLineEdit *texte : fenetre->findChildren<QLineEdit *>())
        texte->setAcceptDrops(false);
    fenetre->setAcceptDrops(true);
    fenetre->installEventFilter(this);
}

QString DeposeMenu::fichierQmb(const QMimeData *donnees)
{
    const QList<QUrl> liens = donnees->urls();
    if (liens.size() != 1 || !liens[0].isLocalFile())
        return {};
    const QString chemin = retrouverNomsPerdus(liens[0].toLocalFile());
    return chemin.endsWith(QStringLiteral(".qmb"), Qt::CaseInsensitive) ? chemin : QString();
}

bool DeposeMenu::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::DragEnter) {
        auto *entree = static_cast<QDragEnterEvent *>(evenement);
        if (!fichierQmb(entree->mimeData()).isEmpty())
            entree->acceptProposedAction();
        // Left unaccepted, the event is a refusal; true keeps the window's own handling away from
        // it.
        return true;
    }
    if (evenement->type() == QEvent::Drop) {
        auto *depot = static_cast<QDropEvent *>(evenement);
        const QString fichier = fichierQmb(depot->mimeData());
        if (!fichier.isEmpty()) {
            emit depose(fichier);
            depot->acceptProposedAction();
        }
        return true;
    }
    return QObject::eventFilter(objet, evenement);
}
