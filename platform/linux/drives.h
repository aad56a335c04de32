// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/platform.h"

#include <QByteArray>
#include <QStringList>

namespace platform {

// A mounted file system as the system lists it.
struct MountedVolume
{
    QString root;
    QByteArray type;
    QString name;
    bool ready = true;
};

// The Wine prefixes found for the user whose home folder is `home`, each once
// and only when it holds a drive_c folder: `winePrefix` (the WINEPREFIX of
// the environment) first, then ~/.wine, the other ~/.wine* folders, and the
// prefixes kept by Wine front ends (~/.local/share/wineprefixes/*,
// ~/.PlayOnLinux/wineprefix/*, ~/.local/share/bottles/bottles/*).
QStringList winePrefixes(const QString& home, const QString& winePrefix);

// False for the file systems nobody keeps programs on: the kernel's pseudo
// file systems, memory file systems, snap packages' images and container
// layers.
bool isOfferedVolume(const MountedVolume& volume);

// "/" first; then, named "c:", the drive_c folder of each Wine prefix, its
// label the prefix; then the offered volumes other than "/", once each, by
// folder. A volume that is not ready is listed as such.
QList<Drive> listDrives(const QString& home, const QString& winePrefix,
                        const QList<MountedVolume>& volumes);

// A line of /proc/self/mountinfo: where a file system is mounted and its type.
struct MountEntry
{
    QString root;
    QByteArray type;
};

// The mounts of a /proc/self/mountinfo text, in its order; lines that are
// not laid out as the kernel writes them are left out.
QList<MountEntry> parseMountInfo(const QByteArray& text);

// True for file systems served over the network or by a program of their
// own (FUSE), which may never answer: they are listed, never queried.
bool isRemoteFileSystem(const QByteArray& type);

// The file systems mounted now. Only local ones are queried (label, size,
// whether a medium is in); remote ones are listed as ready, without a label,
// so that a server that does not answer cannot hold the list up.
QList<MountedVolume> mountedVolumes();

} // namespace platform
