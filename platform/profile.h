// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// INI look-up with the Windows signature and behaviour. The file is read
// afresh at every call; nothing is cached.
// Copies the value of `key` in `section` of `fileName` into `buffer` (at most
// size - 1 characters, always NUL-terminated) and returns the number of
// characters copied. A missing file, section or key gives `defaultValue`.
//
// Section and key names match without regard to ASCII letter case and to the
// blanks around them. The lines before the first section belong to a section
// with an empty name; an empty key name finds a line whose key is empty
// ("=21.4"). Only the first section of a name is searched, and its first line
// with the key wins; a line holding the key without '=' gives the default. A
// section name ends at the line's last ']'; a line that starts with '[' but
// holds no ']' opens no section. The value loses its surrounding blanks and
// one pair of matching enclosing quotes (" or '); it has no inline comments and
// ends at a NUL byte. An empty value gives 0 and an empty buffer. The default
// loses its trailing spaces and then one pair of matching enclosing quotes.
// LF, CR LF and CR end lines; a UTF-8 byte-order mark is skipped. Only the
// first 4 MiB of a file are read (a line cut there is dropped). A null section
// or key gives `defaultValue`; a null default is the empty text. On Windows
// `fileName` is UTF-8 and the file is opened through the wide-character call,
// so that any folder name works; elsewhere it is the name's bytes.
std::uint32_t GetPrivateProfileStringA(const char* section, const char* key,
                                       const char* defaultValue, char* buffer, std::uint32_t size,
                                       const char* fileName);
