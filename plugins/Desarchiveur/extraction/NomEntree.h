#pragma once

#include <optional>
#include <string>
#include <vector>

// Entry names, from the bytes libarchive hands over to the path components written on disk, in UTF-8.

// The text of a name read under a UTF-8 locale: its bytes when they are valid UTF-8, else their
// Windows-1252 reading, the code page of the desktops these archives come from. No text when libarchive
// could not give the name at all.
std::optional<std::string> texteDuNom(const char *octets);

// The components of the entry's path below the destination. Throws Refus when the name is empty, absolute,
// climbs out with "..", or holds a component no file could be named after. Empty for a name that only
// designates the destination itself, such as "./".
std::vector<std::string> composantsSurs(const std::string &nom);
