// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// Pictures of the program, drawn here: nothing comes from another program.
// Sizes are in pixels; a picture for a screen of device pixel ratio r holds r
// device pixels per pixel, drawn at that resolution. A ratio of 0 is the
// application's.
QIcon iconeProgramme(); // the program's 48 x 48 icon (also 16, 24, 32), every window's icon, drawn
                        // also for 150 % and 200 %
QImage imageProgramme(int cote); // the program's icon drawn at cote x cote pixels, for icon files
QPixmap iconeLettre(qreal ratio = 0); // 32 x 32: a letter with its stamp, the e-mail link
QPixmap banniere(qreal ratio = 0);    // 112 x 28: the author's banner, the web link
