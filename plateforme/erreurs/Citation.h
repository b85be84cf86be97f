#pragma once

#include <string>
#include <string_view>

// citer and visible over bytes, for what links no Qt: valid UTF-8 as it is, control characters (C0, DEL,
// C1) as \t, \n, \r or \xNN, and each byte outside a valid UTF-8 sequence as \xNN.
std::string visibleEnOctets(std::string_view octets);
// « visible », as every error text names a file or an entry.
std::string citerEnOctets(std::string_view octets);
