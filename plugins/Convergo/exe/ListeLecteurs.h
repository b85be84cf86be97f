#pragma once

#include <QComboBox>

#include <functional>

// The drive list: the mounted volumes, by their root folder, read again each time the list opens, so that
// a volume mounted meanwhile is there. The file system's root is always offered, even where the mount
// table shows no volume (a chroot with only /proc, as package builders run). It starts on the volume
// that holds the current folder.
class ListeLecteurs : public QComboBox
{
    Q_OBJECT

public:
    explicit ListeLecteurs(QWidget *parent = nullptr);

    QString racine() const { return currentData().toString(); }
    void showPopup() override;

    // A volume as the mount table shows it: its root folder and its label, often empty.
    struct Volume
    {
        QString racine;
        QString nom;
    };
    // What reads the mount table: the system's, or what a test mounts and unmounts. An empty function
    // puts the system's back.
    using TableDesVolumes = std::function<QList<Volume>()>;
    static void installerTable(TableDesVolumes table);

private:
    // The volume chosen stays chosen while it is mounted; otherwise the list shows the current folder's.
    void lister(const QString &choisi);
};
