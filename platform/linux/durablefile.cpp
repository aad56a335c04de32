// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/durablefile_p.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::durablefile {

namespace {

// Maps an errno value to DurableFile's error kinds. A full disk, an exceeded quota and a file
// grown too large all count as NoSpace, and a vanished path or device counts as Gone. Any code not
// listed becomes Other.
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

Failure failureOf(int code)
{
    // The message is the C library's text for the code, decoded with the local 8-bit encoding.
    return {errorOf(code), QString::fromLocal8Bit(std::strerror(code))};
}

} // namespace

qintptr open(const QString& path, bool createNew, Failure& failure)
{
    // With createNew, O_EXCL makes open fail with EEXIST, which becomes Error::Exists, when the
    // file is already there. Without it, O_CREAT is absent, so the file must already exist. Mode
    // 0644, less the umask, applies only when a file is created.
    const int flags = createNew ? O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC : O_WRONLY | O_CLOEXEC;
    const QByteArray name = QFile::encodeName(path);
    // Open is retried while a signal interrupts it, so EINTR never reaches the caller as a
    // failure.
    int fd;
    do
        fd = ::open(name.constData(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        failure = failureOf(errno);
        return ClosedHandle;
    }
    // The position is moved to the end so that writes append to what an existing file already
    // holds. On failure the descriptor is closed first, so ClosedHandle never leaves an open
    // descriptor behind.
    if (::lseek(fd, 0, SEEK_END) < 0) {
        failure = failureOf(errno);
        ::close(fd);
        return ClosedHandle;
    }
    return fd;
}

qint64 size(qintptr handle, Failure& failure)
{
    struct stat etat;
    if (::fstat(int(handle), &etat) != 0) {
        failure = failureOf(errno);
        return -1;
    }
    return etat.st_size;
}

bool truncate(qintptr handle, qint64 size, Failure& failure)
{
    // Truncating alone would leave the position where it was, possibly past the new end. Seeking
    // to `size` makes the next write resume right after the kept bytes instead of leaving a hole.
    if (::ftruncate(int(handle), size) != 0 || ::lseek(int(handle), size, SEEK_SET) < 0) {
        failure = failureOf(errno);
        return false;
    }
    return true;
}

qint64 writeSome(qintptr handle, const char* data, qint64 size, Failure& failure)
{
    // As with open, write is retried on EINTR. A short count is returned as it is, so the caller
    // must write the remaining bytes itself.
    ssize_t written;
    do
        written = ::write(int(handle), data, std::size_t(size));
    while (written < 0 && errno == EINTR);
    if (written < 0)
        failure = failureOf(errno);
    return written;
}

bool sync(qintptr handle, Failure& failure)
{
    if (::fsync(int(handle)) != 0) {
        failure = failureOf(errno);
        return false;
    }
    return true;
}

void close(qintptr handle)
{
    ::close(int(handle));
}

Failure notOpen()
{
    // EBADF maps to Error::Other, with the system's text for a bad descriptor.
    return failureOf(EBADF);
}

void syncFolder(const QString& folder)
{
    // Failures are silent: a folder that cannot be opened is simply not synced.
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace platform::durablefile
