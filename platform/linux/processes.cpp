// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/processes.h"

#include <QFile>

namespace platform {
namespace {

// A command line's first word is a path: no more than PATH_MAX bytes.
constexpr qint64 MaxProgramBytes = 4096;

} // namespace

QString processProgram(qint64 pid, const QString& procFolder)
{
    if (pid <= 0)
        return {};
    QFile commandLine(procFolder + QLatin1Char('/') + QString::number(pid) +
                      QStringLiteral("/cmdline"));
    if (!commandLine.open(QIODevice::ReadOnly))
        return {};
    const QByteArray words = commandLine.read(MaxProgramBytes);
    const qsizetype end = words.indexOf('\0');
    return QFile::decodeName(end < 0 ? words : words.left(end));
}

} // namespace platform
