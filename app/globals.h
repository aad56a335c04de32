// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The program-wide variables, one instance for the whole run.
struct Globals
{
    QString CheminHeavyWeather;           // Heavy Weather's folder
    QString SectionCapteur;               // "outdoor_temperature", "indoor_temperature" or empty
    std::array<char, 4> LectureCapteur{}; // first 4 characters of the last value text read
    std::uint8_t DemandeArret = 0;        // 1 = a confirmed stop is still to be carried out

    bool lectureEgale(const char (&texte)[5]) const
    {
        for (int i = 0; i < 4; ++i)
            if (LectureCapteur[i] != texte[i])
                return false;
        return true;
    }
};
