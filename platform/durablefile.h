// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A file written at its end, whose bytes reach the system at each write (no
// buffer left in this process) and the disk at each sync(). Failures are
// kept as a cause the user can act on, in French.
class DurableFile
{
public:
    enum class Error { None, Exists, NoSpace, ReadOnly, Denied, Gone, Other };

    DurableFile();
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    // Creates `path`, which must not exist yet (Exists when it does).
    bool create(const QString& path);
    // Opens the existing `path` for writing, nothing in it changed.
    bool openExisting(const QString& path);
    bool isOpen() const;
    // The file's size in bytes, -1 on failure.
    qint64 size();
    // Cuts the file to `size` bytes and writes after them from now on.
    bool truncate(qint64 size);
    // Writes every byte at the end of the file, or fails.
    bool write(const QByteArray& bytes);
    // Writes the file's data through to the disk.
    bool sync();
    void close();

    Error error() const { return m_error; }
    // Why the last call failed, in French, for the user.
    QString errorText() const;

    // Writes the list of `folder`'s entries through to the disk, where the
    // system needs it for a new file to survive a power cut.
    static void syncFolder(const QString& folder);

private:
    bool openWith(const QString& path, bool createNew);
    void fail(Error error, const QString& systemText);
    void failNotOpen();

    // A file descriptor or a HANDLE, as the system gives it (durablefile_p.h).
    qintptr m_handle = -1;
    Error m_error = Error::None;
    QString m_systemText;
};

} // namespace platform
