// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/durablefile.h"

#include <QDir>

#include <windows.h>

namespace platform {

struct DurableFile::Native
{
    HANDLE handle = INVALID_HANDLE_VALUE;
};

namespace {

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

} // namespace

DurableFile::DurableFile() : m_native(std::make_unique<Native>()) {}

DurableFile::~DurableFile()
{
    close();
}

bool DurableFile::create(const QString& path)
{
    return openWith(path, true);
}

bool DurableFile::openExisting(const QString& path)
{
    return openWith(path, false);
}

bool DurableFile::openWith(const QString& path, bool createNew)
{
    close();
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // Others may read the journal (a spreadsheet) while it is written.
    const HANDLE handle = CreateFileW(
        name.c_str(), GENERIC_WRITE | GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        createNew ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        fail(errorOf(code), systemText(code));
        return false;
    }
    m_native->handle = handle;
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(handle, zero, nullptr, FILE_END)) {
        const DWORD code = GetLastError();
        close();
        fail(errorOf(code), systemText(code));
        return false;
    }
    m_error = Error::None;
    return true;
}

bool DurableFile::isOpen() const
{
    return m_native->handle != INVALID_HANDLE_VALUE;
}

qint64 DurableFile::size()
{
    LARGE_INTEGER size{};
    if (!isOpen() || !GetFileSizeEx(m_native->handle, &size)) {
        const DWORD code = isOpen() ? GetLastError() : ERROR_INVALID_HANDLE;
        fail(errorOf(code), systemText(code));
        return -1;
    }
    return size.QuadPart;
}

bool DurableFile::truncate(qint64 size)
{
    LARGE_INTEGER position{};
    position.QuadPart = size;
    if (!isOpen() || !SetFilePointerEx(m_native->handle, position, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(m_native->handle)) {
        const DWORD code = isOpen() ? GetLastError() : ERROR_INVALID_HANDLE;
        fail(errorOf(code), systemText(code));
        return false;
    }
    return true;
}

bool DurableFile::write(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 30));
        if (!isOpen() || !WriteFile(m_native->handle, data, chunk, &written, nullptr)) {
            const DWORD code = isOpen() ? GetLastError() : ERROR_INVALID_HANDLE;
            fail(errorOf(code), systemText(code));
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool DurableFile::sync()
{
    if (!isOpen() || !FlushFileBuffers(m_native->handle)) {
        const DWORD code = isOpen() ? GetLastError() : ERROR_INVALID_HANDLE;
        fail(errorOf(code), systemText(code));
        return false;
    }
    return true;
}

void DurableFile::close()
{
    if (m_native->handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_native->handle);
    m_native->handle = INVALID_HANDLE_VALUE;
}

void DurableFile::syncFolder(const QString&)
{
    // NTFS records a new file's entry in its journal: nothing to do.
}

} // namespace platform
