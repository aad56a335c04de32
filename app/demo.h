// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/emplacement.h"

#include <QString>

#include <optional>

namespace platform {
class Platform;
}

// The demo station: the station simulator set up under the name of Heavy
// Weather's program in the user's data folder, with a configuration of its
// own beside it, so that the user's real configuration is left untouched.
namespace demo {

// The simulator: the helper program installed with Calorvue, else the one
// beside the program (a build folder). Empty when neither exists.
QString simulateur(const platform::Platform& systeme);

// Sets the station up (again: a station already there keeps its readings)
// and writes the demo configuration when it has none. Returns where the demo
// configuration lies, or nothing with a French message in `erreur`.
std::optional<I_Ofichier::Emplacement> preparer(const platform::Platform& systeme, QString* erreur);

} // namespace demo
