// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>

struct SurfacesGraphique;

// The chart with its grid and the time strip under it as the window shows
// them: the chart's columns, from the chart's top to the strip's bottom, the
// strip over the chart where they overlap and `fond` where neither lies. Held
// at the chart's device pixel ratio, with the density that gives its size in
// pixels (96 dots per inch at ratio 1, 192 at ratio 2).
QImage imageGraphique(const SurfacesGraphique& surfaces, const QColor& fond);
