// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/durablefile_p.h"

#include <QDir>

#include <algorithm>

#include <windows.h>

namespace platform::durablefile {

namespace {

// Sorts Windows error codes into the few kinds callers tell apart; a code not listed falls to
// Other. For example, ERROR_SHARING_VIOLATION, a file held by another process without sharing,
// gives Denied, and ERROR_NETNAME_DELETED, a network share that vanished, gives Gone.
DurableFile::Error errorOf(DWORD code)
{
    switch (code) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return DurableFile::Error::Exists;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return DurableFile::Error::NoSpace;
    case ERROR_WRITE_PROTECT:
        return DurableFile::Error::ReadOnly;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return DurableFile::Error::Denied;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_NETNAME_DELETED:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_HANDLE:
        return DurableFile::Error::Gone;
    default:
        return DurableFile::Error::Other;
    }
}

// FormatMessageW allocates the buffer itself, hence the address of `text` passed as the buffer and
// the LocalFree afterwards. trimmed() drops the line end the system text ends with; an empty
// string comes back when the system has no text for the code.
QString systemText(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString result;
    if (length > 0 && text)
        result = QString::fromWCharArray(text, int(length)).trimmed();
    LocalFree(text);
    return result;
}

Failure failureOf(DWORD code)
{
    return {errorOf(code), systemText(code)};
}

HANDLE handleOf(qintptr handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

// Returns the handle with its file position at the end, so writes append; on failure, fills
// `failure` and returns ClosedHandle. With `createNew`, an existing file fails with Exists instead
// of being reopened.
qintptr open(const QString& path, bool createNew, Failure& failure)
{
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // Others may read the journal (a spreadsheet) while it is written.
    const HANDLE handle = CreateFileW(
        name.c_str(), GENERIC_WRITE | GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        createNew ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failure = failureOf(GetLastError());
        return ClosedHandle;
    }
    // A zero offset from FILE_END puts the position at the end, whatever the file's length. If
    // this fails, the handle is closed so that no half-opened file is returned.
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(handle, zero, nullptr, FILE_END)) {
        failure = failureOf(GetLastError());
        CloseHandle(handle);
        return ClosedHandle;
    }
    return reinterpret_cast<qintptr>(handle);
}

qint64 size(qintptr handle, Failure& failure)
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handleOf(handle), &size)) {
        failure = failureOf(GetLastError());
        return -1;
    }
    return size.QuadPart;
}

// Cuts or extends the file to `size` bytes, leaving the file position there, so the next write
// continues at the new end.
bool truncate(qintptr handle, qint64 size, Failure& failure)
{
    LARGE_INTEGER position{};
    position.QuadPart = size;
    if (!SetFilePointerEx(handleOf(handle), position, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(handleOf(handle))) {
        failure = failureOf(GetLastError());
        return false;
    }
    return true;
}

// Writes at most 2^30 bytes per call, so the count fits a DWORD. Returns how many bytes were
// written, possibly fewer than `size`, so the caller calls again with the rest; returns -1 on
// failure.
qint64 writeSome(qintptr handle, const char* data, qint64 size, Failure& failure)
{
    DWORD written = 0;
    const DWORD chunk = DWORD(std::min<qint64>(size, 1 << 30));
    if (!WriteFile(handleOf(handle), data, chunk, &written, nullptr)) {
        failure = failureOf(GetLastError());
        return -1;
    }
    return written;
}

// Returns only once Windows has passed the file's buffered data on to the disk.
bool sync(qintptr handle, Failure& failure)
{
    if (!FlushFileBuffers(handleOf(handle))) {
        failure = failureOf(GetLastError());
        return false;
    }
    return true;
}

void close(qintptr handle)
{
    CloseHandle(handleOf(handle));
}

// The failure reported for a file that is not open: Gone, with the system's text for an invalid
// handle.
Failure notOpen()
{
    return failureOf(ERROR_INVALID_HANDLE);
}

void syncFolder(const QString&)
{
    // NTFS records a new file's entry in its journal: nothing to do.
}

} // namespace platform::durablefile
