#include "Lancement.h"

#include "Archive.h"
#include "Menu.h"

#include <QDir>
#include <QProcess>

Execution executer(const QStringList &arguments, const QProcessEnvironment &environnement)
{
    QProcess qmb2kel;
    if (!environnement.isEmpty())
        qmb2kel.setProcessEnvironment(environnement);
    qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL), arguments);
    qmb2kel.waitForFinished(60000);
    return {qmb2kel.exitCode(), QString::fromUtf8(qmb2kel.readAllStandardOutput()),
            QString::fromUtf8(qmb2kel.readAllStandardError())};
}

QByteArray menu(const QString &titre, int boutons, const QByteArray &btnIniRemplace)
{
    DescriptionMenu description;
    description.titre = titre;
    description.boutons = boutons;
    description.taille = QSize(64, 48);
    QList<EntreeArchive> entrees = fabriquerMenu(description).entrees;
    if (!btnIniRemplace.isEmpty())
        for (EntreeArchive &entree : entrees)
            if (entree.nom == "Btn.ini")
                entree.contenu = btnIniRemplace;
    return fabriquerArchive(entrees);
}

bool espacesRetires()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("qmb2kel-*")}, QDir::Dirs).isEmpty();
}
