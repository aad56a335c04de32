#pragma once

#include <QIcon>
#include <QPixmap>

// Pictures of the program, drawn here: nothing comes from another program.
QIcon iconeProgramme();       // the program's 48 x 48 icon, every window's icon
