// Passerel: picks a .qmb menu and converts it into a KEL project, through the Convergo component.

#include "Form1.h"
#include "Icones.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(Form1::Titre);
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setWindowIcon(QPixmap::fromImage(Icones::programme()));

    Form1 fenetre;
    // A file manager's "open with" gives the file on the command line.
    if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1)
        fenetre.proposerFichier(arguments.at(1));
    fenetre.exec();
    return 0;
}
