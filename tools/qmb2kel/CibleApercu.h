#pragma once

#include <QByteArray>
#include <QString>

// Where --apercu may write its picture: never onto the menu it reads, by any name (a link, a second hard
// link), and onto an existing file only when that is a preview written before, unless `forcer`. Throws
// Erreur naming the file otherwise.
void verifierCibleApercu(const QString &fichierQmb, const QString &png, bool forcer);

// Writes the picture's bytes, complete, once checked by verifierCibleApercu: to standard output for "-";
// with `forcer`, into the file itself when it is a plain file of one name, as a file manager makes it
// beforehand and then reads through the descriptor it kept (the whole new picture, or, should the disk
// refuse, an empty file); otherwise through a temporary file renamed onto it. Throws Erreur.
void ecrireApercu(const QString &png, const QByteArray &octets, bool forcer);

// The text chunk that marks the previews qmb2kel writes.
inline constexpr char CleApercu[] = "Software";
inline constexpr char ValeurApercu[] = "qmb2kel";
