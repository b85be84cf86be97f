#pragma once

// AddressSanitizer reserves terabytes of address space for its shadow memory: a bound on the address
// space cannot hold under it, so its builds bound the resident memory through the sanitizer instead.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SousSanitiseur = true;
#elif defined(__has_feature)
inline constexpr bool SousSanitiseur = __has_feature(address_sanitizer);
#else
inline constexpr bool SousSanitiseur = false;
#endif
