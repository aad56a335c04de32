// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/windows/virtualstore.h"

#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

// Windows paths with "/" separators, whatever system this runs on.
QString cleaned(QString path)
{
    // Backslashes become slashes before cleanPath, which then drops "." and "..": "C:\Program
    // Files\App\..\x" gives "C:/Program Files/x".
    return QDir::cleanPath(path.replace(QLatin1Char('\\'), QLatin1Char('/')));
}

// A case-insensitive prefix, plus a separator right after it, so "C:/Program Files (x86)/a" is not
// inside "C:/Program Files". A folder ending in "/", such as a drive root, holds any longer path.
// The folder itself is not inside itself.
bool isInside(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || !path.startsWith(folder, Qt::CaseInsensitive))
        return false;
    return path.size() > folder.size() &&
           (folder.endsWith(QLatin1Char('/')) || path.at(folder.size()) == QLatin1Char('/'));
}

// `path` without its drive ("C:") and its leading separators.
QString withoutRoot(QString path)
{
    // "C:/Program Files/App/data.txt" gives "Program Files/App/data.txt", the part kept below the
    // store.
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter())
        path.remove(0, 2);
    qsizetype slashes = 0;
    while (slashes < path.size() && path.at(slashes) == QLatin1Char('/'))
        ++slashes;
    return path.mid(slashes);
}

} // namespace

// Without `localAppData`, the store stays empty and twinOf finds no twin for any path. Empty
// folder names are skipped.
VirtualStore::VirtualStore(const QString& localAppData, const QStringList& protectedFolders)
{
    if (!localAppData.isEmpty())
        m_store = cleaned(localAppData) + QStringLiteral("/VirtualStore");
    for (const QString& folder : protectedFolders) {
        if (!folder.isEmpty())
            m_protected.append(cleaned(folder));
    }
}

QString VirtualStore::twinOf(const QString& path) const
{
    if (m_store.isEmpty())
        return {};
    const QString file = cleaned(path);
    for (const QString& folder : m_protected) {
        if (isInside(file, folder))
            return m_store + QLatin1Char('/') + withoutRoot(file);
    }
    return {};
}

QString VirtualStore::fileToRead(const QString& path) const
{
    const QString twin = twinOf(path);
    if (twin.isEmpty())
        return path;
    const QFileInfo copy(twin);
    if (!copy.isFile())
        return path;
    const QFileInfo real(path);
    // On equal times the real file wins, so the twin is read only when it is strictly newer or the
    // real file is missing.
    if (real.isFile() && real.lastModified() >= copy.lastModified())
        return path;
    return twin;
}

} // namespace platform
