// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/durablefile.h"

#include "platform/durablefile_p.h"

namespace platform {

using durablefile::ClosedHandle;
using durablefile::Failure;

DurableFile::DurableFile() = default;

DurableFile::~DurableFile()
{
    // A file still open is closed along with the object.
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
    // A file already open is closed first, so reopening never keeps the earlier handle.
    close();
    Failure failure;
    m_handle = durablefile::open(path, createNew, failure);
    if (m_handle == ClosedHandle) {
        fail(failure.error, failure.systemText);
        return false;
    }
    // A success clears the error of an earlier failure; m_systemText keeps its old value, but
    // errorText ignores it while m_error is None.
    m_error = Error::None;
    return true;
}

bool DurableFile::isOpen() const
{
    return m_handle != ClosedHandle;
}

qint64 DurableFile::size()
{
    if (!isOpen()) {
        failNotOpen();
        return -1;
    }
    Failure failure;
    const qint64 size = durablefile::size(m_handle, failure);
    // size is -1 here and goes back to the caller as such.
    if (size < 0)
        fail(failure.error, failure.systemText);
    return size;
}

bool DurableFile::truncate(qint64 size)
{
    if (!isOpen()) {
        failNotOpen();
        return false;
    }
    Failure failure;
    if (!durablefile::truncate(m_handle, size, failure)) {
        fail(failure.error, failure.systemText);
        return false;
    }
    return true;
}

bool DurableFile::write(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    // writeSome may write fewer bytes than asked, so this loops until all are written; an empty
    // array writes nothing and succeeds, even on a closed file.
    while (left > 0) {
        if (!isOpen()) {
            failNotOpen();
            return false;
        }
        Failure failure;
        const qint64 written = durablefile::writeSome(m_handle, data, left, failure);
        if (written < 0) {
            fail(failure.error, failure.systemText);
            return false;
        }
        // Example: of 10 bytes writeSome writes 6, so the next call is given the last 4.
        data += written;
        left -= written;
    }
    return true;
}

bool DurableFile::sync()
{
    if (!isOpen()) {
        failNotOpen();
        return false;
    }
    Failure failure;
    if (!durablefile::sync(m_handle, failure)) {
        fail(failure.error, failure.systemText);
        return false;
    }
    return true;
}

void DurableFile::close()
{
    if (isOpen())
        durablefile::close(m_handle);
    // Reset even when already closed, so close() can be called any number of times.
    m_handle = ClosedHandle;
}

void DurableFile::syncFolder(const QString& folder)
{
    // Static and without a result: a failure here is not reported.
    durablefile::syncFolder(folder);
}

void DurableFile::fail(Error error, const QString& systemText)
{
    m_error = error;
    m_systemText = systemText;
}

void DurableFile::failNotOpen()
{
    const Failure failure = durablefile::notOpen();
    fail(failure.error, failure.systemText);
}

QString DurableFile::errorText() const
{
    switch (m_error) {
    case Error::None:
        return {};
    case Error::Exists:
        return QStringLiteral("le fichier existe déjà");
    case Error::NoSpace:
        return QStringLiteral("le disque est plein");
    case Error::ReadOnly:
        return QStringLiteral("le disque est en lecture seule");
    case Error::Denied:
        return QStringLiteral("l'écriture dans ce dossier n'est pas permise");
    case Error::Gone:
        return QStringLiteral("le dossier n'est plus accessible (disque retiré ?)");
    case Error::Other:
        break;
    }
    // Other, or any value not listed, gives the system's own text, or a generic message when that
    // is empty.
    return m_systemText.isEmpty() ? QStringLiteral("erreur d'écriture") : m_systemText;
}

} // namespace platform
