// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/durablefile.h"

#include <QString>

// The system calls behind DurableFile, one backend per system
// (platform/<system>/durablefile.cpp). A handle is a file descriptor on Linux,
// a HANDLE on Windows; ClosedHandle is neither. A call that fails leaves its
// cause in `failure`.
namespace platform::durablefile {

inline constexpr qintptr ClosedHandle = -1;

struct Failure
{
    DurableFile::Error error = DurableFile::Error::None;
    QString systemText;
};

// Opens `path` for writing at its end, creating it when `createNew` (and only
// if it does not exist yet); ClosedHandle on failure.
qintptr open(const QString& path, bool createNew, Failure& failure);
// The file's size in bytes, -1 on failure.
qint64 size(qintptr handle, Failure& failure);
// Cuts the file to `size` bytes; the next write goes right after them.
bool truncate(qintptr handle, qint64 size, Failure& failure);
// Writes the first bytes of `data` at the file's end: how many, -1 on failure.
qint64 writeSome(qintptr handle, const char* data, qint64 size, Failure& failure);
bool sync(qintptr handle, Failure& failure);
void close(qintptr handle);
// What a call on a closed file fails with.
Failure notOpen();
void syncFolder(const QString& folder);

} // namespace platform::durablefile
