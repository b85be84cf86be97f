#pragma once

#include <cstddef>
#include <string_view>

// The length of the valid UTF-8 sequence at `i`, and its code point; 0 when there is none: overlong forms,
// surrogates, code points above U+10FFFF and cut sequences are not valid.
int sequenceUtf8(std::string_view octets, size_t i, char32_t &point);

// Whether every byte belongs to a valid UTF-8 sequence.
bool estUtf8(std::string_view octets);
