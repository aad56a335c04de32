// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace platform {
namespace {

QString cleanAbsolute(const QString& path)
{
    // Makes the path absolute against the working directory and removes ".", ".." and doubled
    // separators, so paths can be compared as text.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isUnder(const QString& path, const QString& folder)
{
    // The separator check keeps "/run" from matching "/running"; a folder ending in '/', such as
    // "/", matches only itself this way.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The subfolders of `parent` whose name starts with `prefix`, by name.
QStringList subfolders(const QString& parent, const QString& prefix = {})
{
    const QDir dir(parent);
    QStringList found;
    // Hidden entries are included because the wanted names start with a dot (.wine*); the result
    // is sorted by name.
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
    // An empty or root home is not shortened, or every folder would show under "~". Example: home
    // /home/u and prefix /home/u/.wine give "~/.wine".
    if (!cleanHome.isEmpty() && cleanHome != QDir::rootPath() && isUnder(prefix, cleanHome))
        return QLatin1Char('~') + prefix.mid(cleanHome.size());
    return prefix;
}

// A field of mountinfo with the kernel's octal escapes (space, tab, line
// feed, backslash) undone.
QByteArray unescaped(const QByteArray& field)
{
    QByteArray text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        // Only a backslash followed by three octal digits, the first 0 to 3 so that the value fits
        // a byte, is decoded: "\040" gives 0*64 + 4*8 + 0 = 32, a space.
        if (c == '\\' && i + 3 < field.size() && field.at(i + 1) >= '0' && field.at(i + 1) <= '3' &&
            field.at(i + 2) >= '0' && field.at(i + 2) <= '7' && field.at(i + 3) >= '0' &&
            field.at(i + 3) <= '7') {
            text.append(char((field.at(i + 1) - '0') * 64 + (field.at(i + 2) - '0') * 8 +
                             (field.at(i + 3) - '0')));
            // Together with the loop's ++i, this moves past the backslash and its three digits.
            i += 3;
        } else {
            text.append(c);
        }
    }
    return text;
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
        // A candidate without a drive_c folder is not a prefix; this also drops folders that do
        // not exist.
        if (!QFileInfo(QDir(prefix).filePath(QStringLiteral("drive_c"))).isDir())
            continue;
        // Canonical paths follow symbolic links, so a link and its target count once, and ~/.wine,
        // a candidate both directly and as a .wine* folder, is kept once, in the first form met.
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
    // Types are compared whole: "fuse.lxcfs" is in the list and is refused, while "fuse.sshfs" is
    // not and passes.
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
    // Cleaned so that a root such as "/proc/" or "/dev//pts" still falls under its hidden folder.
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
    // The system root always comes first and is ready, whatever the volumes list says.
    QList<Drive> drives{{systemRoot, systemRoot, {}, true}};
    for (const QString& prefix : winePrefixes(home, winePrefix))
        drives.append({QStringLiteral("c:"), QDir(prefix).filePath(QStringLiteral("drive_c")),
                       shownPrefix(home, prefix), true});

    QList<Drive> others;
    for (const MountedVolume& volume : volumes) {
        const QString root = QDir::cleanPath(volume.root);
        // "/" is skipped because it is already first, and so is a root that is empty after
        // cleaning.
        if (root.isEmpty() || root == systemRoot || !isOfferedVolume(volume))
            continue;
        // When two mounts share a folder, one mounted over another, the first listed keeps its
        // name and readiness.
        const bool known = std::any_of(others.cbegin(), others.cend(),
                                       [&](const Drive& d) { return d.root == root; });
        if (!known)
            others.append({root, root, volume.name, volume.ready});
    }
    // Sorted by folder as text, so "/media/b" comes before "/mnt/a".
    std::sort(others.begin(), others.end(),
              [](const Drive& a, const Drive& b) { return a.root < b.root; });
    return drives + others;
}

QList<MountEntry> parseMountInfo(const QByteArray& text)
{
    QList<MountEntry> mounts;
    for (const QByteArray& line : text.split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source options
        const QList<QByteArray> fields = line.split(' ');
        // The "-" is searched from the seventh field, after the six fixed ones, because optional
        // fields may come before it; the type is the field right after it.
        const qsizetype separator = fields.indexOf("-", 6);
        // A mount point must be absolute; a blank line, such as the one after the final line feed,
        // has no separator and is dropped.
        if (fields.size() < 5 || separator < 0 || separator + 1 >= fields.size() ||
            !fields.at(4).startsWith('/'))
            continue;
        // The mount point, field 4, is unescaped and then decoded with the file-name encoding; the
        // type stays raw bytes.
        mounts.append({QFile::decodeName(unescaped(fields.at(4))), fields.at(separator + 1)});
    }
    return mounts;
}

bool isRemoteFileSystem(const QByteArray& type)
{
    static const QByteArray networkTypes[] = {
        "9p",     "afs",   "ceph", "cifs", "coda",  "davfs", "fuse",  "gfs2",  "glusterfs",
        "lustre", "ncpfs", "nfs",  "nfs4", "ocfs2", "smb3",  "smbfs", "sshfs",
    };
    // Any "fuse." type counts as remote, whatever program serves it, so it is never queried.
    return type.startsWith("fuse.") || std::find(std::begin(networkTypes), std::end(networkTypes),
                                                 type) != std::end(networkTypes);
}

QList<MountedVolume> mountedVolumes()
{
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    // Without mountinfo no volume is listed; listDrives still gives "/" and the Wine drives.
    if (!mountInfo.open(QIODevice::ReadOnly))
        return {};
    QList<MountedVolume> volumes;
    for (const MountEntry& mount : parseMountInfo(mountInfo.readAll())) {
        if (isRemoteFileSystem(mount.type)) {
            // Remote volumes skip isOfferedVolume here; listDrives applies it to them later.
            volumes.append({mount.root, mount.type, {}, true});
            continue;
        }
        if (!isOfferedVolume({mount.root, mount.type, {}, true}))
            continue;
        const QStorageInfo info(mount.root);
        if (!info.isValid())
            continue;
        // A volume that is not ready is kept even though its folder and size are not checked.
        const bool ready = info.isReady();
        // A file mounted on a file (a container's /etc/hosts) is no drive, nor
        // is a file system without room for anything.
        if (ready && (!QFileInfo(mount.root).isDir() || info.bytesTotal() == 0))
            continue;
        volumes.append({mount.root, mount.type, info.name(), ready});
    }
    return volumes;
}

} // namespace platform
