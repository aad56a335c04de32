#pragma once

#include "app/globals.h"

#include <optional>
#include <string_view>

// One reading of the followed temperature from Heavy Weather's currdat.lst.
struct Lecture
{
    double valeur = 0;      // degrees C; 0 when missing
    bool manquante = true;  // the value text had no leading number
};

// Reads key "deg_C" of section SectionCapteur from CheminHeavyWeather's
// currdat.lst, afresh, and stores the first 4 characters of the value text
// in LectureCapteur (a shorter text is followed by a NUL and the remaining
// positions keep their previous characters).
Lecture LireCapteur(Globals& globals);

// The leading number of a text: blanks, tabs and line feeds skipped anywhere,
// optional sign, digits, point and fraction, E or D exponent, &H and &O
// prefixes; a comma ends the number. Empty when the text has no leading number.
std::optional<double> nombreEnTete(std::string_view texte);
