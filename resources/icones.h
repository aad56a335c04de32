#pragma once

#include <QIcon>
#include <QPixmap>

// Pictures of the program, drawn here: nothing comes from another program.
QIcon iconeProgramme(); // the program's 48 x 48 icon (also 16, 24, 32), every window's icon
QPixmap imageProgramme(int cote); // the same picture at `cote` x `cote` pixels
QPixmap iconeLettre();  // 32 x 32: a letter with its stamp, the e-mail link
QPixmap banniere();     // 112 x 28: the author's banner, the web link
