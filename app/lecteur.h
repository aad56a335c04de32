// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/globals.h"

#include <QDateTime>

#include <optional>
#include <string_view>

// One reading of the followed temperature from Heavy Weather's currdat.lst.
struct Lecture
{
    double valeur = 0;      // degrees C; 0 when missing
    bool manquante = true;  // the value text had no leading number, or one beyond a double
    QDateTime modification; // when the file read was last written; invalid without a file
};

namespace platform {
class Clock;
class Platform;
} // namespace platform

// Reads key "deg_C" of section SectionCapteur from CheminHeavyWeather's
// currdat.lst, afresh, and stores the first 4 characters of the value text
// in LectureCapteur (a shorter text is followed by a NUL and the remaining
// positions keep their previous characters). The number comes from the whole
// value text.
Lecture LireCapteur(Globals& globals);
// The same, from the copy of currdat.lst that `systeme` says holds Heavy
// Weather's latest writes.
Lecture LireCapteur(Globals& globals, const platform::Platform& systeme);

// Judges whether currdat.lst is recent enough for its reading to be live.
// Heavy Weather rewrites the file at every update of the station's readings,
// which come at least every two minutes or so, so a file left alone for longer
// than LimiteSecondes belongs to a Heavy Weather that has stopped or lost the
// station. A modification time ahead of the clock by up to the limit is
// recent; one further ahead (the clock was set back) is judged, from then on,
// by the time elapsed on the steady clock since it was first seen, so it too
// stops being recent after the limit.
class Fraicheur
{
public:
    static constexpr qint64 LimiteSecondes = 5 * 60;

    explicit Fraicheur(const platform::Clock& horloge) : m_horloge(horloge) {}

    // False for an invalid time (no file).
    bool recente(const QDateTime& modification);

private:
    const platform::Clock& m_horloge;
    QDateTime m_enAvance;    // the last modification time seen too far ahead
    qint64 m_enAvanceVu = 0; // when it was first seen, on the steady clock
};

// The leading number of a text: blanks, tabs and line feeds skipped anywhere,
// optional sign, digits, point and fraction, E or D exponent, &H and &O
// prefixes; a comma ends the number. Empty when the text has no leading number.
// &H and &O digits are read while the value fits in 32 bits; up to FFFF it is
// a signed 16-bit number, beyond a signed 32-bit one. A decimal number too
// large for a double gives +-HUGE_VAL, one too small gives 0.
std::optional<double> nombreEnTete(std::string_view texte);
