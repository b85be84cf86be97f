#pragma once

#include <QString>

#include <optional>

// Qt reads the command line as UTF-8 and turns what is not into U+FFFD: a path from an old archive,
// "caf\xE9.qmb", would be looked for, or a folder created, under another name. Such an argument is refused
// until paths are carried as bytes all the way through.

// The first argument after the program's name that is not valid UTF-8, shown as citer shows names, its
// stray bytes as \xNN; nothing when all are valid.
std::optional<QString> argumentNonUtf8(int argc, char *argv[]);
