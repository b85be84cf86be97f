#pragma once

#include <QObject>

class QMimeData;
class QWidget;

// A .qmb file dropped anywhere on a window, its text boxes included, as "passerel FICHIER.qmb" gives one:
// one local file whose name ends in .qmb, whatever its case. Anything else is refused as it is dragged.
class DeposeMenu : public QObject
{
    Q_OBJECT

public:
    // Watches the window; its text boxes let what is dropped on them through to it.
    explicit DeposeMenu(QWidget *fenetre);

    // The one local .qmb file dragged, or an empty text.
    static QString fichierQmb(const QMimeData *donnees);

signals:
    void depose(const QString &fichierQmb);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
};
