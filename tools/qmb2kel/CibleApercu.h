#pragma once

#include <QString>

// Where --apercu may write its picture: never onto the menu it reads, by any name (a link, a second hard
// link), and onto an existing file only when that is a preview written before, unless `forcer`. Throws
// Erreur naming the file otherwise.
void verifierCibleApercu(const QString &fichierQmb, const QString &png, bool forcer);

// The text chunk that marks the previews qmb2kel writes.
inline constexpr char CleApercu[] = "Software";
inline constexpr char ValeurApercu[] = "qmb2kel";
