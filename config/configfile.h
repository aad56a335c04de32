// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/globals.h"
#include "config/emplacement.h"

#include <QString>

// The configuration file "Calorvue.cfg", in the place `Emplacement` chooses.
namespace I_Ofichier {

// The file in use: the one read and deleted.
QString cheminConfig(const Emplacement& emplacement);

// Replaces the file atomically with the three lines written from
// CheminHeavyWeather and SectionCapteur, creating the user's configuration
// folder of an installed copy when needed. A folder whose name the system's
// 8-bit file names cannot hold is not written. On failure the previous file is
// left whole, `erreur` receives a French message and false is returned.
bool EcritConfig(const Globals& globals, const Emplacement& emplacement, QString* erreur = nullptr);

// Reads the file into CheminHeavyWeather and SectionCapteur. A file that
// cannot be read, is larger than 64 KiB or whose field count is not a
// multiple of four leaves both empty; `erreur` then receives a French message
// and false is returned. Fields are separated by commas and line ends; a
// quoted field may hold commas, and a quote left open runs to its line end.
// The last group of four fields wins; a file without fields gives both empty.
bool LitConfig(Globals& globals, const Emplacement& emplacement, QString* erreur = nullptr);

// True when what LitConfig read can be used: CheminHeavyWeather is a complete
// path. Otherwise `erreur` receives a French message naming the file and false
// is returned. The section is not judged: any section of currdat.lst may be followed.
bool ConfigUtilisable(const Globals& globals, const Emplacement& emplacement,
                      QString* erreur = nullptr);

} // namespace I_Ofichier
