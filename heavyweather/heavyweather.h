// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What the program knows Heavy Weather by: the program file it runs and the
// title of its main window, both compared without regard to letter case.
namespace heavyweather {

inline const QString FichierProgramme = QStringLiteral("heavy weather.exe");
inline const QString TitreFenetre = QStringLiteral("heavy weather");

} // namespace heavyweather
