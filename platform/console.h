// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdio>

namespace platform {

// Writes UTF-8 text to `stream` (stdout or stderr) so that the user who typed
// the command reads it. On Windows a program without a console window
// writes through the handle it inherited (a pipe, a file); when it has none,
// it joins the console of the command interpreter that started it, and text
// for a console goes as UTF-16, whatever the console's code page.
void writeText(std::FILE* stream, const char* utf8);

} // namespace platform
