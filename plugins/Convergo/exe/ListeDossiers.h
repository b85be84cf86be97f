#pragma once

#include <QListWidget>

// A folder list: its first line is the current folder, then the parent ("..") and the subfolders. A
// folder becomes current when the user opens it (double-click or Enter), not when it is only highlighted.
class ListeDossiers : public QListWidget
{
    Q_OBJECT

public:
    explicit ListeDossiers(QWidget *parent = nullptr);

    // The current folder, without a final "/" unless it is the root.
    QString chemin() const { return m_chemin; }
    // False, and nothing changes, when the folder cannot be listed.
    bool setChemin(const QString &dossier);

private:
    void ouvrir(QListWidgetItem *element);

    QString m_chemin;
};
