// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace platform {

// The program the process `pid` runs, as the first word of its command line
// in `procFolder` (/proc) gives it: the path it was started by, or, for a
// Windows program under Wine, the program's Windows path. Empty when the
// process is gone, is hidden from this user, or has no command line (a kernel
// thread, a process that has ended).
QString processProgram(qint64 pid, const QString& procFolder = QStringLiteral("/proc"));

} // namespace platform
