// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/durablefile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

struct DurableFile::Native
{
    int fd = -1;
};

namespace {

DurableFile::Error errorOf(int code)
{
    switch (code) {
    case EEXIST:
        return DurableFile::Error::Exists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DurableFile::Error::NoSpace;
    case EROFS:
        return DurableFile::Error::ReadOnly;
    case EACCES:
    case EPERM:
        return DurableFile::Error::Denied;
    case ENOENT:
    case ENOTDIR:
    case EIO:
    case ENODEV:
    case ENXIO:
    case ESTALE:
        return DurableFile::Error::Gone;
    default:
        return DurableFile::Error::Other;
    }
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
    const int flags = createNew ? O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC : O_WRONLY | O_CLOEXEC;
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do
        fd = ::open(name.constData(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int code = errno;
        fail(errorOf(code), QString::fromLocal8Bit(std::strerror(code)));
        return false;
    }
    m_native->fd = fd;
    if (::lseek(fd, 0, SEEK_END) < 0) {
        const int code = errno;
        close();
        fail(errorOf(code), QString::fromLocal8Bit(std::strerror(code)));
        return false;
    }
    m_error = Error::None;
    return true;
}

bool DurableFile::isOpen() const
{
    return m_native->fd >= 0;
}

qint64 DurableFile::size()
{
    struct stat etat;
    if (!isOpen() || ::fstat(m_native->fd, &etat) != 0) {
        const int code = isOpen() ? errno : EBADF;
        fail(errorOf(code), QString::fromLocal8Bit(std::strerror(code)));
        return -1;
    }
    return etat.st_size;
}

bool DurableFile::truncate(qint64 size)
{
    if (!isOpen() || ::ftruncate(m_native->fd, size) != 0 ||
        ::lseek(m_native->fd, size, SEEK_SET) < 0) {
        const int code = isOpen() ? errno : EBADF;
        fail(errorOf(code), QString::fromLocal8Bit(std::strerror(code)));
        return false;
    }
    return true;
}

bool DurableFile::write(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = isOpen() ? ::write(m_native->fd, data, std::size_t(left)) : -1;
        if (written < 0) {
            const int code = isOpen() ? errno : EBADF;
            if (code == EINTR)
                continue;
            fail(errorOf(code), QString::fromLocal8Bit(std::strerror(code)));
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool DurableFile::sync()
{
    if (!isOpen() || ::fsync(m_native->fd) != 0) {
        const int code = isOpen() ? errno : EBADF;
        fail(errorOf(code), QString::fromLocal8Bit(std::strerror(code)));
        return false;
    }
    return true;
}

void DurableFile::close()
{
    if (m_native->fd >= 0)
        ::close(m_native->fd);
    m_native->fd = -1;
}

void DurableFile::syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace platform
