// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/globals.h"

#include <optional>
#include <string_view>

// One reading of the followed temperature from Heavy Weather's currdat.lst.
struct Lecture
{
    double valeur = 0;     // degrees C; 0 when missing
    bool manquante = true; // the value text had no leading number, or one beyond a double
};

namespace platform {
class Platform;
}

// Reads key "deg_C" of section SectionCapteur from CheminHeavyWeather's
// currdat.lst, afresh, and stores the first 4 characters of the value text
// in LectureCapteur (a shorter text is followed by a NUL and the remaining
// positions keep their previous characters). The number comes from the whole
// value text.
Lecture LireCapteur(Globals& globals);
// The same, from the copy of currdat.lst that `systeme` says holds Heavy
// Weather's latest writes.
Lecture LireCapteur(Globals& globals, const platform::Platform& systeme);

// The leading number of a text: blanks, tabs and line feeds skipped anywhere,
// optional sign, digits, point and fraction, E or D exponent, &H and &O
// prefixes; a comma ends the number. Empty when the text has no leading number.
// &H and &O digits are read while the value fits in 32 bits; up to FFFF it is
// a signed 16-bit number, beyond a signed 32-bit one. A decimal number too
// large for a double gives +-HUGE_VAL, one too small gives 0.
std::optional<double> nombreEnTete(std::string_view texte);
