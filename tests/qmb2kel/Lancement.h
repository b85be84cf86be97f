#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What the tests of qmb2kel share: the program run as a user runs it, and small menus made for them.

struct Execution
{
    int code = -1;
    QString sortie, erreurs;
};

// qmb2kel with these arguments, its standard output and error read as UTF-8.
Execution executer(const QStringList &arguments, const QProcessEnvironment &environnement = {});

// A menu of `boutons` buttons of 64 × 48 pixels under that title, its Btn.ini replaced when one is given.
QByteArray menu(const QString &titre, int boutons, const QByteArray &btnIniRemplace = {});

// No private workspace is left in the temporary folder.
bool espacesRetires();
