#pragma once

#include <QByteArray>
#include <QString>

class Statut;

// What a Btn.ini edited or packed by hand gets wrong, said so that the user finds the cause.

// The folder of the workspace, relative and ending with "/", that holds Btn.ini when the archive was made
// of the menu's folder rather than of its content; empty when there is none.
QString dossierDeBtnIni(const QString &repTravail);

// Warns when the bytes start with a UTF-8 byte order mark or are UTF-16: the first line is then not
// "[Param]", or no button is found at all.
void avertirCodage(const QByteArray &octets, Statut &statut);

// A line of Btn.ini as a message quotes it: only its start when it is long or holds a LF.
QString citerLigne(const QString &ligne);

// The sentence that ends a message about a line holding a LF, empty otherwise.
QString noteFinsDeLigne(const QString &ligne);
