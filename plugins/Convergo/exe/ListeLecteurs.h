#pragma once

#include <QComboBox>

// The drive list: the mounted volumes, by their root folder. It starts on the volume that holds the
// current folder.
class ListeLecteurs : public QComboBox
{
    Q_OBJECT

public:
    explicit ListeLecteurs(QWidget *parent = nullptr);

    QString racine() const { return currentData().toString(); }
};
