// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The drive list of the installation dialog on Linux: Wine prefixes and mounted volumes.
#include "platform/linux/drives.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

using platform::Drive;
using platform::MountedVolume;

// "name|root|label", with "~" in the root standing for the home folder; "!" at
// the end for a drive that is not ready.
QStringList describe(const QList<Drive>& drives, const QString& home)
{
    QStringList lines;
    for (const Drive& d : drives) {
        QString root = d.root;
        if (root.startsWith(home + QLatin1Char('/')))
            root = QLatin1Char('~') + root.mid(home.size());
        lines.append(d.name + QLatin1Char('|') + root + QLatin1Char('|') + d.label +
                     (d.ready ? QString() : QStringLiteral("!")));
    }
    return lines;
}

} // namespace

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

private:
    QTemporaryDir m_home;
    QTemporaryDir m_elsewhere;
};

// A home folder with the prefixes of several Wine users and front ends, one of
// them without its drive_c, and a prefix outside the home folder.
void TestDrives::initTestCase()
{
    QVERIFY(m_home.isValid() && m_elsewhere.isValid());
    const QDir home(m_home.path());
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
    const QStringList usual{
        "c:|~/.wine/drive_c|~/.wine",
        "c:|~/.wine32/drive_c|~/.wine32",
        "c:|~/.local/share/wineprefixes/a/drive_c|~/.local/share/wineprefixes/a",
        "c:|~/.local/share/wineprefixes/x/drive_c|~/.local/share/wineprefixes/x",
    };
    QStringList withWine32First = usual;
    withWine32First.move(1, 0);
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
    winePrefix.replace(QLatin1Char('~'), home).replace(QLatin1Char('@'), elsewhere);
    for (QString& d : drives)
        d.replace(QLatin1Char('@'), elsewhere);
    const QList<Drive> found = platform::listDrives(home, winePrefix, {});
    QCOMPARE(describe(found, home), QStringList{"/|/|"} + drives);
}

void TestDrives::volumes_data()
{
    QTest::addColumn<QList<MountedVolume>>("mounted");
    QTest::addColumn<QStringList>("drives");
    QTest::newRow("none") << QList<MountedVolume>{} << QStringList{};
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
    QTest::newRow("removable media") << QList<MountedVolume>{
        {"/run/media/pierre/CLE", "vfat", "CLE", true},
        {"/media/pierre/SD", "exfat", "SD", false},
        {"/media/cdrom", "iso9660", {}, false},
    } << QStringList{"/media/cdrom|/media/cdrom|!", "/media/pierre/SD|/media/pierre/SD|SD!",
                     "/run/media/pierre/CLE|/run/media/pierre/CLE|CLE"};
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
        QVERIFY2(d.root == QLatin1String("/") || !d.root.endsWith(QLatin1Char('/')),
                 qPrintable(d.root));
    }
}

QTEST_GUILESS_MAIN(TestDrives)
#include "tst_drives.moc"
