#pragma once

#include <string>
#include <string_view>

// Windows-1252 read into UTF-8. Every byte maps to one character, the five bytes the code page leaves
// undefined to the C1 controls of the same value, as PageCode reads them.
std::string utf8DepuisCp1252(std::string_view octets);
