#pragma once

#include <QLineEdit>

// A text box that may show a name read from the system: a file chosen in the dialog or dropped, a folder
// of the folder list, the command line's file. A byte that is not UTF-8 shows as error texts show it
// (\xE9); the name is used as it was read for as long as the box shows it unchanged, what the user typed
// once they change it.
class TexteNom : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    void afficherNom(const QString &nom);
    QString nomSaisi() const;

private:
    QString m_nom;
};
