// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/drives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace platform {
namespace {

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isUnder(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The subfolders of `parent` whose name starts with `prefix`, by name.
QStringList subfolders(const QString& parent, const QString& prefix = {})
{
    const QDir dir(parent);
    QStringList found;
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (name.startsWith(prefix))
            found.append(dir.filePath(name));
    }
    return found;
}

// "~/.wine" for a folder of the home folder, the folder itself elsewhere.
QString shownPrefix(const QString& home, const QString& prefix)
{
    const QString cleanHome = cleanAbsolute(home);
    if (!cleanHome.isEmpty() && cleanHome != QDir::rootPath() && isUnder(prefix, cleanHome))
        return QLatin1Char('~') + prefix.mid(cleanHome.size());
    return prefix;
}

} // namespace

QStringList winePrefixes(const QString& home, const QString& winePrefix)
{
    QStringList candidates;
    if (!winePrefix.isEmpty())
        candidates.append(winePrefix);
    if (!home.isEmpty()) {
        const QDir h(home);
        candidates.append(h.filePath(QStringLiteral(".wine")));
        candidates += subfolders(home, QStringLiteral(".wine"));
        candidates += subfolders(h.filePath(QStringLiteral(".local/share/wineprefixes")));
        candidates += subfolders(h.filePath(QStringLiteral(".PlayOnLinux/wineprefix")));
        candidates += subfolders(h.filePath(QStringLiteral(".local/share/bottles/bottles")));
    }

    QStringList prefixes;
    QStringList seen;
    for (const QString& candidate : std::as_const(candidates)) {
        const QString prefix = cleanAbsolute(candidate);
        if (!QFileInfo(QDir(prefix).filePath(QStringLiteral("drive_c"))).isDir())
            continue;
        const QString identity = QFileInfo(prefix).canonicalFilePath();
        if (seen.contains(identity))
            continue;
        seen.append(identity);
        prefixes.append(prefix);
    }
    return prefixes;
}

bool isOfferedVolume(const MountedVolume& volume)
{
    static const QByteArray pseudoTypes[] = {
        "autofs",     "binfmt_misc", "bpf",           "cgroup",    "cgroup2",    "configfs",
        "debugfs",    "devpts",      "devtmpfs",      "efivarfs",  "fusectl",    "fuse.gvfsd-fuse",
        "fuse.lxcfs", "fuse.portal", "fuse.snapfuse", "hugetlbfs", "mqueue",     "nsfs",
        "overlay",    "proc",        "pstore",        "ramfs",     "rpc_pipefs", "securityfs",
        "selinuxfs",  "squashfs",    "sysfs",         "tmpfs",     "tracefs",
    };
    if (std::find(std::begin(pseudoTypes), std::end(pseudoTypes), volume.type) !=
        std::end(pseudoTypes))
        return false;
    static const QString hiddenFolders[] = {
        QStringLiteral("/proc"),
        QStringLiteral("/sys"),
        QStringLiteral("/dev"),
        QStringLiteral("/snap"),
        QStringLiteral("/var/snap"),
        QStringLiteral("/var/lib/snapd"),
        QStringLiteral("/var/lib/docker"),
    };
    const QString root = QDir::cleanPath(volume.root);
    for (const QString& folder : hiddenFolders) {
        if (isUnder(root, folder))
            return false;
    }
    // /run holds the system's runtime state; removable media may be mounted in /run/media.
    return !isUnder(root, QStringLiteral("/run")) || isUnder(root, QStringLiteral("/run/media"));
}

QList<Drive> listDrives(const QString& home, const QString& winePrefix,
                        const QList<MountedVolume>& volumes)
{
    const QString systemRoot = QDir::rootPath();
    QList<Drive> drives{{systemRoot, systemRoot, {}, true}};
    for (const QString& prefix : winePrefixes(home, winePrefix))
        drives.append({QStringLiteral("c:"), QDir(prefix).filePath(QStringLiteral("drive_c")),
                       shownPrefix(home, prefix), true});

    QList<Drive> others;
    for (const MountedVolume& volume : volumes) {
        const QString root = QDir::cleanPath(volume.root);
        if (root.isEmpty() || root == systemRoot || !isOfferedVolume(volume))
            continue;
        const bool known = std::any_of(others.cbegin(), others.cend(),
                                       [&](const Drive& d) { return d.root == root; });
        if (!known)
            others.append({root, root, volume.name, volume.ready});
    }
    std::sort(others.begin(), others.end(),
              [](const Drive& a, const Drive& b) { return a.root < b.root; });
    return drives + others;
}

QList<MountedVolume> mountedVolumes()
{
    QList<MountedVolume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        if (!info.isValid())
            continue;
        const QString root = info.rootPath();
        const bool ready = info.isReady();
        // A file mounted on a file (a container's /etc/hosts) is no drive.
        if (ready && !QFileInfo(root).isDir())
            continue;
        volumes.append({root, info.fileSystemType(), info.name(), ready});
    }
    return volumes;
}

} // namespace platform
