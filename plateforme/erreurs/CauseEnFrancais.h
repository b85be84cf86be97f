#pragma once

#include <string>

// The system's error number (errno) as a short French phrase in UTF-8, "le disque est plein"; the one
// translation behind causeSysteme, for what links no Qt.
std::string causeEnFrancais(int numero);
