#pragma once

#include <QString>

#include <functional>

class QWidget;

// The open-file dialog shared by both browse buttons. Its title, filter and file name carry over from
// one use to the next, whichever button opened it.
class DialogueFichier
{
public:
    QString titre;
    QString filtre; // in Qt's form: "Description (*.ext)"
    QString nomFichier;

    // Shows the dialog, opening on the current file name. A chosen file becomes the file name; a cancel
    // leaves it as it was.
    void ouvrir(QWidget *parent);

    // What shows the dialog: the chosen path, or an empty text for a cancel. Tests answer in place of a
    // user; an empty function puts the real dialog back.
    using Afficheur = std::function<QString(QWidget *parent, const QString &titre, const QString &filtre,
                                            const QString &nomInitial)>;
    static void installer(Afficheur afficheur);
};
