#pragma once

#include <cstdint>

// INI look-up with the Windows signature and behaviour. The file is read
// afresh at every call; nothing is cached.
// Copies the value of `key` in `section` of `fileName` into `buffer` (at most
// size - 1 characters, always NUL-terminated) and returns the number of
// characters copied. A missing file, section or key gives `defaultValue`.
std::uint32_t GetPrivateProfileStringA(const char* section, const char* key,
                                       const char* defaultValue, char* buffer,
                                       std::uint32_t size, const char* fileName);
