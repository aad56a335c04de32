// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The drive list of the installation dialog on Linux: Wine prefixes and mounted volumes.
#include "platform/linux/drives.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

using platform::Drive;
using platform::MountedVolume;

// "name|root|label", with "~" in the root standing for the home folder; "!" at
// the end for a drive that is not ready.
QStringList describe(const QList<Drive>& drives, const QString& home)
{
    // Each drive becomes one line, so that a whole list can be compared with QCOMPARE. Only the
    // root is shortened; the label is kept as it stands.
    QStringList lines;
    for (const Drive& d : drives) {
        QString root = d.root;
        // Only paths strictly under home are shortened, so home itself stays whole. For example,
        // with home "/tmp/h", "/tmp/h/.wine/drive_c" becomes "~/.wine/drive_c".
        if (root.startsWith(home + QLatin1Char('/')))
            root = QLatin1Char('~') + root.mid(home.size());
        lines.append(d.name + QLatin1Char('|') + root + QLatin1Char('|') + d.label +
                     (d.ready ? QString() : QStringLiteral("!")));
    }
    return lines;
}

bool writeProcFile(const char* path, const QByteArray& content)
{
    QFile file(QString::fromLatin1(path));
    // A partial write counts as failure, since each of these /proc files must receive its whole
    // content in a single write.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Moves this process into a mount namespace of its own whose mounts no other
// process sees; an ordinary user becomes root of a user namespace of its own
// first. Returns why it could not, empty on success.
QString enterPrivateMountNamespace()
{
    // The ids are read before unshare, because once in a new user namespace the process sees
    // overflow ids until the maps below are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // Root can mount already and needs only a new mount namespace. An ordinary user first needs a
    // user namespace to hold mount rights in the new one.
    const int flags = uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
    if (::unshare(flags) != 0)
        return QStringLiteral("unshare: ") + QString::fromLocal8Bit(std::strerror(errno));
    // The order matters: setgroups must be "deny" before an unprivileged process may write
    // gid_map. Each map is one id wide and sends the caller's own id to 0.
    if (uid != 0 && !(writeProcFile("/proc/self/setgroups", "deny") &&
                      writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") &&
                      writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1")))
        return QStringLiteral("the user namespace could not be mapped");
    // All mounts are made private recursively, so the FUSE mount made later cannot propagate to
    // the namespace the process came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mount --make-rprivate /: ") +
               QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

QList<platform::MountEntry> mountsNow()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    // If mountinfo cannot be opened, the list is empty and reads as nothing mounted.
    return file.open(QIODevice::ReadOnly) ? platform::parseMountInfo(file.readAll())
                                          : QList<platform::MountEntry>{};
}

} // namespace

// Lets QList<MountedVolume> serve as a QTest data column.
Q_DECLARE_METATYPE(platform::MountedVolume)

class TestDrives : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void winePrefixesFirst_data();
    void winePrefixesFirst();
    void volumes_data();
    void volumes();
    void mountedNowLeavesOutTheSystemsOwn();
    void readsTheKernelsMountList_data();
    void readsTheKernelsMountList();
    void remoteFileSystems_data();
    void remoteFileSystems();
    void aMountThatNeverAnswersIsListedUntouched();

private:
    // Both folders are filled once by initTestCase and shared by every prefix row. The temporary
    // directories remove them when the test object goes.
    QTemporaryDir m_home;
    QTemporaryDir m_elsewhere;
};

// A home folder with the prefixes of several Wine users and front ends, one of
// them without its drive_c, and a prefix outside the home folder.
void TestDrives::initTestCase()
{
    QVERIFY(m_home.isValid() && m_elsewhere.isValid());
    const QDir home(m_home.path());
    // Of these, only .wine, .wine32 and wineprefixes a and x have a drive_c that should be listed.
    // .wine-vide and sans lack drive_c, and .winetricks-cache and Documents/drive_c do not match
    // the prefix patterns.
    for (const char* folder :
         {".wine/drive_c/Program Files", ".wine32/drive_c", ".wine-vide/dosdevices",
          ".local/share/wineprefixes/x/drive_c", ".local/share/wineprefixes/a/drive_c",
          ".local/share/wineprefixes/sans", ".winetricks-cache", "Documents/drive_c"})
        QVERIFY(home.mkpath(QString::fromLatin1(folder)));
    QVERIFY(QDir(m_elsewhere.path()).mkpath(QStringLiteral("prefixe/drive_c")));
}

void TestDrives::winePrefixesFirst_data()
{
    QTest::addColumn<QString>("winePrefix");
    QTest::addColumn<QStringList>("drives");
    // The expected order puts wineprefixes a before x, even though x was created first.
    const QStringList usual{
        "c:|~/.wine/drive_c|~/.wine",
        "c:|~/.wine32/drive_c|~/.wine32",
        "c:|~/.local/share/wineprefixes/a/drive_c|~/.local/share/wineprefixes/a",
        "c:|~/.local/share/wineprefixes/x/drive_c|~/.local/share/wineprefixes/x",
    };
    QStringList withWine32First = usual;
    // Moves ~/.wine32 to the front, where a WINEPREFIX naming it should put it.
    withWine32First.move(1, 0);
    // A WINEPREFIX with no drive_c, or one that does not exist, leaves the usual list unchanged. A
    // prefix outside home is added in front of it.
    QTest::newRow("no WINEPREFIX") << "" << usual;
    QTest::newRow("WINEPREFIX one of them") << "~/.wine32" << withWine32First;
    QTest::newRow("WINEPREFIX with a trailing slash") << "~/.wine32/" << withWine32First;
    QTest::newRow("WINEPREFIX without drive_c") << "~/.wine-vide" << usual;
    QTest::newRow("WINEPREFIX missing") << "~/.nulle-part" << usual;
    QTest::newRow("WINEPREFIX elsewhere")
        << "@/prefixe" << QStringList{"c:|@/prefixe/drive_c|@/prefixe"} + usual;
}

void TestDrives::winePrefixesFirst()
{
    QFETCH(QString, winePrefix);
    QFETCH(QStringList, drives);
    const QString home = m_home.path();
    const QString elsewhere = m_elsewhere.path();
    // "~" and "@" in the row are turned into the temporary folders; for example "@/prefixe"
    // becomes "<elsewhere>/prefixe". In the expected lines only "@" is replaced, since describe
    // writes home back as "~".
    winePrefix.replace(QLatin1Char('~'), home).replace(QLatin1Char('@'), elsewhere);
    for (QString& d : drives)
        d.replace(QLatin1Char('@'), elsewhere);
    const QList<Drive> found = platform::listDrives(home, winePrefix, {});
    // Every list begins with the system root, named "/" and without a label.
    QCOMPARE(describe(found, home), QStringList{"/|/|"} + drives);
}

void TestDrives::volumes_data()
{
    QTest::addColumn<QList<MountedVolume>>("mounted");
    QTest::addColumn<QStringList>("drives");
    QTest::newRow("none") << QList<MountedVolume>{} << QStringList{};
    // Of these, only /home is a volume to offer. The rest are kernel, memory or container file
    // systems.
    QTest::newRow("pseudo file systems") << QList<MountedVolume>{
        {"/proc", "proc", {}, true},
        {"/sys/fs/cgroup", "cgroup2", {}, true},
        {"/dev/shm", "tmpfs", {}, true},
        {"/tmp", "tmpfs", {}, true},
        {"/run/user/1000", "tmpfs", {}, true},
        {"/run/lock", "tmpfs", {}, true},
        {"/mnt/docker", "overlay", {}, true},
        {"/home", "ext4", "home", true},
    } << QStringList{"/home|/home|home"};
    QTest::newRow("snap packages") << QList<MountedVolume>{
        {"/snap/core22/1380", "squashfs", {}, true},
        {"/var/snap/firefox/common/host-hunspell", "ext4", {}, true},
        {"/var/lib/snapd/hostfs", "ext4", {}, true},
        {"/snap/bin", "fuse.snapfuse", {}, true},
    } << QStringList{};
    // Expected drives come sorted by root, and a drive that is not ready ends in "!" whether or
    // not it has a label.
    QTest::newRow("removable media") << QList<MountedVolume>{
        {"/run/media/pierre/CLE", "vfat", "CLE", true},
        {"/media/pierre/SD", "exfat", "SD", false},
        {"/media/cdrom", "iso9660", {}, false},
    } << QStringList{"/media/cdrom|/media/cdrom|!", "/media/pierre/SD|/media/pierre/SD|SD!",
                     "/run/media/pierre/CLE|/run/media/pierre/CLE|CLE"};
    // "/" is not repeated after the leading root drive, and its label "racine" does not appear.
    // "/mnt/data/" is merged with "/mnt/data".
    QTest::newRow("root and duplicates") << QList<MountedVolume>{
        {"/", "ext4", "racine", true},
        {"/mnt/data", "ext4", {}, true},
        {"/mnt/data/", "ext4", {}, true},
        {"/boot", "ext4", {}, true},
    } << QStringList{"/boot|/boot|", "/mnt/data|/mnt/data|"};
}

void TestDrives::volumes()
{
    QFETCH(QList<MountedVolume>, mounted);
    QFETCH(QStringList, drives);
    // An empty home keeps Wine prefixes out, so only the volumes show.
    QTemporaryDir emptyHome;
    QVERIFY(emptyHome.isValid());
    const QList<Drive> found = platform::listDrives(emptyHome.path(), {}, mounted);
    QCOMPARE(describe(found, emptyHome.path()), QStringList{"/|/|"} + drives);
}

// On this machine: the kernel's file systems are mounted, and none is offered.
void TestDrives::mountedNowLeavesOutTheSystemsOwn()
{
    const QList<MountedVolume> mounted = platform::mountedVolumes();
    QVERIFY(!mounted.isEmpty());
    const QList<Drive> drives = platform::listDrives(m_home.path(), {}, mounted);
    QCOMPARE(drives.first().root, QStringLiteral("/"));
    for (const Drive& d : drives) {
        for (const char* folder : {"/proc", "/sys", "/dev", "/snap", "/run/user"})
            QVERIFY2(!d.root.startsWith(QLatin1String(folder)), qPrintable(d.root));
        // Apart from "/", no root may keep a trailing slash.
        QVERIFY2(d.root == QLatin1String("/") || !d.root.endsWith(QLatin1Char('/')),
                 qPrintable(d.root));
    }
}

void TestDrives::readsTheKernelsMountList_data()
{
    QTest::addColumn<QByteArray>("mountInfo");
    QTest::addColumn<QStringList>("mounts");
    // Only the mount point (fifth field) and the type (first field after "-") are read. The second
    // line has two optional fields before "-".
    QTest::newRow("root and a disk")
        << QByteArray("22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
                      "23 22 8:17 / /media/pierre/CLE rw,nosuid shared:2 master:9 - vfat "
                      "/dev/sdb1 rw,fmask=0022\n")
        << QStringList{"/|ext4", "/media/pierre/CLE|vfat"};
    // mountinfo escapes space, tab and backslash as octal \040, \011 and \134, and the parser must
    // restore them.
    QTest::newRow("escaped spaces, tabs and backslashes")
        << QByteArray("30 22 0:50 / /mnt/Heavy\\040Weather\\011x\\134y rw - nfs4 "
                      "nas:/export rw\n")
        << QStringList{"/mnt/Heavy Weather\tx\\y|nfs4"};
    QTest::newRow("no optional field")
        << QByteArray("31 22 0:51 / /mnt/partage rw - cifs //nas/partage rw\n")
        << QStringList{"/mnt/partage|cifs"};
    QTest::newRow("UTF-8 folder name")
        << QByteArray("32 22 0:52 / /mnt/m\xc3\xa9t\xc3\xa9o rw - fuse.sshfs moi@nas: rw\n")
        << QStringList{QString::fromUtf8("/mnt/météo|fuse.sshfs")};
    // Left out here are: a blank line, a line without the "-" separator, a relative mount point,
    // and a line ending at "-". The last line is kept even without a final newline.
    QTest::newRow("malformed lines left out")
        << QByteArray("\n33 22 0:53 / /mnt/a rw ext4 /dev/sdc1 rw\n"
                      "34 22 0:54 / relative rw - ext4 /dev/sdc2 rw\n"
                      "35 22 0:55 / /mnt/b rw -\n"
                      "36 22 0:56 / /mnt/c rw - ext4 /dev/sdc3 rw")
        << QStringList{"/mnt/c|ext4"};
}

void TestDrives::readsTheKernelsMountList()
{
    QFETCH(QByteArray, mountInfo);
    QFETCH(QStringList, mounts);
    QStringList found;
    for (const platform::MountEntry& m : platform::parseMountInfo(mountInfo))
        found.append(m.root + QLatin1Char('|') + QString::fromLatin1(m.type));
    QCOMPARE(found, mounts);
}

void TestDrives::remoteFileSystems_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("remote");
    // Plain "fuse" and every "fuse.*" subtype count as remote. The rows below show that "fuseblk"
    // and "nfsd" do not.
    for (const char* type : {"nfs", "nfs4", "cifs", "smb3", "9p", "ceph", "fuse", "fuse.sshfs",
                             "fuse.rclone", "fuse.muet"})
        QTest::newRow(type) << QByteArray(type) << true;
    for (const char* type :
         {"ext4", "btrfs", "xfs", "vfat", "exfat", "ntfs3", "fuseblk", "iso9660", "tmpfs", "nfsd"})
        QTest::newRow(type) << QByteArray(type) << false;
}

void TestDrives::remoteFileSystems()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, remote);
    QCOMPARE(platform::isRemoteFileSystem(type), remote);
}

// A share whose server is gone: a FUSE file system whose every request waits
// for ever, mounted where only this test sees it. The drive list comes back
// at once and names it, ready, without a label.
void TestDrives::aMountThatNeverAnswersIsListedUntouched()
{
    // Must come first, so that the mount below exists only in this test's namespace.
    const QString why = enterPrivateMountNamespace();
    QVERIFY2(why.isEmpty(),
             qPrintable(QStringLiteral("a mount namespace of the test's own is needed, so that "
                                       "the mount that never answers stalls no other "
                                       "program; run the test as root, as CI does: ") +
                        why));
    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    const QString root = mountPoint.path();
    QProcess silent;
    // The helper's messages go straight to the test's own output.
    silent.setProcessChannelMode(QProcess::ForwardedChannels);
    // Foreground and single-threaded, as the helper expects. subtype=muet makes the type read
    // "fuse.muet".
    silent.start(QStringLiteral(LECTEUR_MUET),
                 {QStringLiteral("-f"), QStringLiteral("-s"), QStringLiteral("-o"),
                  QStringLiteral("fsname=//serveur/partage,subtype=muet"), root});
    QVERIFY2(silent.waitForStarted(), qPrintable(silent.errorString()));
    const auto mounted = [&root] {
        const QList<platform::MountEntry> mounts = mountsNow();
        return std::any_of(mounts.cbegin(), mounts.cend(), [&root](const platform::MountEntry& m) {
            return m.root == root && m.type == "fuse.muet";
        });
    };
    // Waits up to 10 s for the mount to show, but stops early if the helper exits, for example
    // when /dev/fuse is missing.
    QTRY_VERIFY_WITH_TIMEOUT(mounted() || silent.state() == QProcess::NotRunning, 10000);
    QVERIFY2(mounted(), "the FUSE file system did not mount (is /dev/fuse there?)");

    // In a thread of its own, so that a list that waits cannot hold the test up.
    auto result = std::make_shared<std::promise<QList<MountedVolume>>>();
    std::future<QList<MountedVolume>> volumes = result->get_future();
    // The thread is detached so that a blocked call cannot stop the test from ending. The
    // shared_ptr keeps the promise alive after this function returns.
    std::thread([result] { result->set_value(platform::mountedVolumes()); }).detach();
    const bool answered = volumes.wait_for(10s) == std::future_status::ready;
    // Its server gone for good: the requests still waiting fail.
    silent.kill();
    // Killing the helper and lazily unmounting happen before the verdict, so no stalled mount is
    // left behind even when the check fails. MNT_DETACH unmounts even while requests are still
    // pending.
    silent.waitForFinished();
    ::umount2(QFile::encodeName(root).constData(), MNT_DETACH);
    QVERIFY2(answered, "the drive list waited for the file system that never answers");

    // get() is reached only when the future was ready; otherwise QVERIFY2 above returns first.
    const QList<MountedVolume> listed = volumes.get();
    const auto it = std::find_if(listed.cbegin(), listed.cend(),
                                 [&root](const MountedVolume& v) { return v.root == root; });
    QVERIFY2(it != listed.cend(), "the mount that never answers is not listed");
    QCOMPARE(it->type, QByteArray("fuse.muet"));
    // Being ready with an empty name shows the list did not try to query the mount.
    QVERIFY(it->ready);
    QVERIFY(it->name.isEmpty());
}

// The GUI-less main still creates a QCoreApplication, which QProcess and QTRY_VERIFY_WITH_TIMEOUT
// rely on.
QTEST_GUILESS_MAIN(TestDrives)
#include "tst_drives.moc"
