#pragma once

#include "Descripteur.h"

#include <string>

// The few system calls every step of the extraction shares. Names are bytes, written as the entries'
// UTF-8.

// Refuses the archive because the system would not let `chemin` be read or written, errno being `cause`.
[[noreturn]] void echecSysteme(const std::string &chemin, int cause);

// The sub-folder `nom` of the folder open on `parent`, never through a link; not valide(), errno set, when
// it cannot be opened.
Descripteur ouvrirSousDossier(int parent, const std::string &nom);
