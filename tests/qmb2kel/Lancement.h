#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// What the tests of qmb2kel share: the program run as a user runs it, and small menus made for them.

struct Execution
{
    int code = -1;
    QString sortie, erreurs;
};

// qmb2kel with these arguments, its standard output and error read as UTF-8.
Execution executer(const QStringList &arguments, const QProcessEnvironment &environnement = {});

// qmb2kel started by the bytes of its arguments, with the streams `surTerminal` names (STDOUT_FILENO,
// STDERR_FILENO) on one pseudo-terminal `colonnes` wide and TERM=xterm, the others in files. What the
// terminal received, its line ends as the program wrote them, and what the files did.
struct ExecutionTerminal
{
    int code = -1;
    QByteArray terminal, sortie, erreurs;
};
ExecutionTerminal executerSurTerminal(const QByteArrayList &arguments, const QList<int> &surTerminal,
                                      int colonnes = 80);
// Whether a pseudo-terminal can be had: a build root with only /proc mounted has no /dev/pts.
bool terminalPossible();

// A clock each reading of which comes a second after the one before: a line in place may be redrawn at
// every step of a test, whatever the machine's pace.
std::function<std::chrono::steady_clock::time_point()> horlogeALaSeconde();

// A menu of `boutons` buttons of 64 × 48 pixels under that title, its Btn.ini replaced when one is given.
QByteArray menu(const QString &titre, int boutons, const QByteArray &btnIniRemplace = {});

// No private workspace is left in the temporary folder.
bool espacesRetires();
