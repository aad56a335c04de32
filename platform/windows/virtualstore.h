// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Where Windows keeps the files that an old program without a manifest
// believes it writes into a protected folder (Program Files, the Windows
// folder...): the same path below the user's "VirtualStore" folder, drive
// left out. A program with a manifest sees only the real folder, so the
// latest data of such a program may be in either place.
class VirtualStore
{
public:
    VirtualStore() = default;
    // `localAppData`: the user's local application data folder;
    // `protectedFolders`: the folders whose writes are redirected.
    VirtualStore(const QString& localAppData, const QStringList& protectedFolders);

    // The twin of `path` in the store ("/" separators), or empty when `path`
    // lies in no protected folder. Letter case is ignored, as on Windows.
    QString twinOf(const QString& path) const;
    // The copy of `path` that holds the latest writes: its twin when the twin
    // exists and `path` does not or is older, otherwise `path` itself. At
    // most two file look-ups, none for a path outside the protected folders.
    QString fileToRead(const QString& path) const;

private:
    QString m_store;
    QStringList m_protected;
};

} // namespace platform
