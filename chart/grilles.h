// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

// The chart's temperature grids, drawn once at start-up (a QGuiApplication must
// exist for the labels' font). Both are 720 pixels wide with a fully
// transparent background, opaque horizontal lines in RGB(51,51,51) and opaque
// labels in RGB(128,0,0) inside the left 32 pixels, each label vertically
// centred on its row. Row y shows the temperature 70 - y / (pixels per degree):
// row 0 is +70 °C and the bottom edge -30 °C. Lines belong to rows that are
// multiples of 10; row 0 carries a 1-pixel line, never a thick one. Pixels are
// either fully transparent, line grey or label red (no antialiasing). A
// labelled line starts just to the right of its label. Each picture is kept
// with one byte per pixel (a table of those three colours).
//
// At a device pixel ratio other than 1 the picture holds that many device
// pixels per pixel (QImage::devicePixelRatio): the geometry above is in
// pixels, a line of n pixels is n x ratio device pixels thick and the labels
// are drawn at the full resolution, in the same places.
//
// 1 °C resolution, 10 pixels per degree, 720 x 1000: a 1-pixel line on every
// degree, a 3-pixel line on rows n-1 .. n+1 for n = 100 .. 900, labels "65" on
// row 50 down to "-25" on row 950 (every 5 °C).
QImage grilleUnDegre(qreal ratio = 1);

// 0.5 °C resolution, 20 pixels per degree, 720 x 2000: a 1-pixel line on every
// half degree except rows 100, 300 .. 1900 (odd multiples of 5 °C, label only),
// a 6-pixel line on rows n-3 .. n+2 for n = 200 .. 1800, labels "69" on row 20
// down to "-29" on row 1980 (every degree), multiples of 10 °C in a larger bold
// type.
QImage grilleDemiDegre(qreal ratio = 1);
