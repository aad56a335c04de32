// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// Where an old program's writes to a protected folder end up, and which copy
// of currdat.lst the reader takes.
#include "app/lecteur.h"
#include "platform/fake/fakeplatform.h"
#include "platform/windows/virtualstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The recording fake, with the data file looked up as on Windows.
class StorePlatform : public platform::FakePlatform
{
public:
    // Answers dataFileToRead through the VirtualStore it holds; every other call is FakePlatform's
    // own.
    explicit StorePlatform(platform::VirtualStore store) : m_store(std::move(store)) {}
    QString dataFileToRead(const QString& path) const override { return m_store.fileToRead(path); }

private:
    platform::VirtualStore m_store;
};

// A fixed UTC instant; file times are set relative to it, so "newer" and "older" do not depend on
// the clock or on how fast the files are written.
const QDateTime Reference(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);

// Creates parent folders, writes, and flushes before setting the modification time, so buffered
// data written later cannot move that time; returns false at the first failing step.
bool writeFile(const QString& path, const QByteArray& content, int secondsAfterReference)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush())
        return false;
    return file.setFileTime(Reference.addSecs(secondsAfterReference),
                            QFileDevice::FileModificationTime);
}

} // namespace

class TestVirtualStore : public QObject
{
    Q_OBJECT

private slots:
    void twinOf_data();
    void twinOf();
    void fileToRead_data();
    void fileToRead();
    void readerTakesTheNewerCopy();

private:
    // Lives as long as the test object; used only by readerTakesTheNewerCopy.
    QTemporaryDir m_root;
};

// An empty expected twin means the path has none.
void TestVirtualStore::twinOf_data()
{
    QTest::addColumn<QString>("localAppData");
    QTest::addColumn<QStringList>("protectedFolders");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("twin");

    const QString local = QStringLiteral("C:/Users/Ana/AppData/Local");
    const QString store = local + QStringLiteral("/VirtualStore");
    const QStringList windows{QStringLiteral("C:/Program Files (x86)"),
                              QStringLiteral("C:/Program Files"), QStringLiteral("C:/Windows")};

    // The twin is the local data folder, then "/VirtualStore", then the path without its drive,
    // with forward slashes and the path's own letter case and characters kept.
    QTest::newRow("program files (x86), native separators")
        << local << windows << QStringLiteral("C:\\Program Files (x86)\\Heavy Weather\\currdat.lst")
        << store + QStringLiteral("/Program Files (x86)/Heavy Weather/currdat.lst");
    QTest::newRow("program files")
        << local << windows << QStringLiteral("C:/Program Files/Heavy Weather/currdat.lst")
        << store + QStringLiteral("/Program Files/Heavy Weather/currdat.lst");
    QTest::newRow("letter case ignored")
        << local << windows << QStringLiteral("c:/PROGRAM files (X86)/heavy weather/currdat.lst")
        << store + QStringLiteral("/PROGRAM files (X86)/heavy weather/currdat.lst");
    QTest::newRow("accents and other scripts")
        << local << windows << QStringLiteral("C:\\Program Files (x86)\\Météo Ωμέγα\\currdat.lst")
        << store + QStringLiteral("/Program Files (x86)/Météo Ωμέγα/currdat.lst");
    QTest::newRow("other folder") << local << windows
                                  << QStringLiteral("D:/Heavy Weather/currdat.lst") << QString();
    // "C:/Program Files (x86)" begins with "C:/Program Files" as text but is not inside it, so
    // matching goes by whole folder names.
    QTest::newRow("same prefix, other folder")
        << local << QStringList{QStringLiteral("C:/Program Files")}
        << QStringLiteral("C:/Program Files (x86)/Heavy Weather/currdat.lst") << QString();
    // The path is normalised before matching: ".." leads to C:/Météo, which is not protected.
    QTest::newRow("dot-dot leaves the protected folder")
        << local << windows << QStringLiteral("C:/Program Files/../Météo/currdat.lst") << QString();
    // Only what lies inside a protected folder has a twin, not the folder itself.
    QTest::newRow("the protected folder itself")
        << local << windows << QStringLiteral("C:/Program Files") << QString();
    QTest::newRow("no local data folder")
        << QString() << windows << QStringLiteral("C:/Program Files/Heavy Weather/currdat.lst")
        << QString();
    // Without a drive the whole absolute path follows VirtualStore, and a trailing slash on the
    // protected folder still matches: "/tmp/t/Program Files/HW/currdat.lst" gives
    // "/tmp/t/Local/VirtualStore/tmp/t/Program Files/HW/currdat.lst".
    QTest::newRow("folders without a drive")
        << QStringLiteral("/tmp/t/Local") << QStringList{QStringLiteral("/tmp/t/Program Files/")}
        << QStringLiteral("/tmp/t/Program Files/HW/currdat.lst")
        << QStringLiteral("/tmp/t/Local/VirtualStore/tmp/t/Program Files/HW/currdat.lst");
}

void TestVirtualStore::twinOf()
{
    QFETCH(QString, localAppData);
    QFETCH(QStringList, protectedFolders);
    QFETCH(QString, path);
    QFETCH(QString, twin);
    QCOMPARE(platform::VirtualStore(localAppData, protectedFolders).twinOf(path), twin);
}

void TestVirtualStore::fileToRead_data()
{
    QTest::addColumn<bool>("realExists");
    QTest::addColumn<bool>("twinExists");
    QTest::addColumn<int>("twinNewerBy");
    QTest::addColumn<bool>("twinRead");

    // The twin is read when it exists and the real file is missing or strictly older; with equal
    // times or no twin the real path is returned, even when neither exists.
    QTest::newRow("neither") << false << false << 0 << false;
    QTest::newRow("real only") << true << false << 0 << false;
    QTest::newRow("twin only") << false << true << 0 << true;
    QTest::newRow("twin newer") << true << true << 10 << true;
    QTest::newRow("real newer") << true << true << -10 << false;
    QTest::newRow("same time") << true << true << 0 << false;
}

void TestVirtualStore::fileToRead()
{
    QFETCH(bool, realExists);
    QFETCH(bool, twinExists);
    QFETCH(int, twinNewerBy);
    QFETCH(bool, twinRead);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The protected folder lies inside the temporary folder, so the test writes real files without
    // needing a protected location.
    const QString programFiles = root.filePath(QStringLiteral("Program Files (x86)"));
    const platform::VirtualStore store(root.filePath(QStringLiteral("Local")), {programFiles});
    const QString real = programFiles + QStringLiteral("/Heavy Weather/currdat.lst");
    const QString twin = store.twinOf(real);
    // The twin must lie under the store in the same temporary folder, so nothing is written
    // outside it.
    QVERIFY(twin.startsWith(root.filePath(QStringLiteral("Local/VirtualStore/"))));
    if (realExists)
        QVERIFY(writeFile(real, "[s]\n", 0));
    if (twinExists)
        QVERIFY(writeFile(twin, "[s]\n", twinNewerBy));

    QCOMPARE(store.fileToRead(real), twinRead ? twin : real);
}

// LireCapteur reads through the platform it is given; called without one it gives the real file's
// value here.
void TestVirtualStore::readerTakesTheNewerCopy()
{
    QVERIFY(m_root.isValid());
    const QString programFiles = m_root.filePath(QStringLiteral("Program Files (x86)"));
    const StorePlatform systeme(
        platform::VirtualStore(m_root.filePath(QStringLiteral("Local")), {programFiles}));
    Globals globals;
    globals.CheminHeavyWeather = programFiles + QStringLiteral("/Heavy Weather");
    globals.SectionCapteur = QStringLiteral("outdoor_temperature");
    const QString real = globals.CheminHeavyWeather + QStringLiteral("/currdat.lst");
    // Built without twinOf: cleanPath, then everything after the last colon, which drops a drive
    // such as "C:" and keeps the whole path when there is no colon, appended to
    // Local/VirtualStore.
    const QString twin = m_root.filePath(QStringLiteral("Local/VirtualStore") +
                                         QDir::cleanPath(real).section(QLatin1Char(':'), -1));

    // Real file at the reference time and twin 60 s later, so the twin's 21.4 must be read.
    QVERIFY(writeFile(real, "[outdoor_temperature]\r\ndeg_C=\"10.0\"\r\n", 0));
    QVERIFY(writeFile(twin, "[outdoor_temperature]\r\ndeg_C=\"21.4\"\r\n", 60));
    QCOMPARE(LireCapteur(globals, systeme).valeur, 21.4);
    QVERIFY(globals.lectureEgale("21.4"));
    // Without the platform the twin is not consulted: the real file's 10.0.
    QCOMPARE(LireCapteur(globals).valeur, 10.0);

    // The real file is rewritten at 120 s, now newer than the twin at 60 s, so the reader goes
    // back to it.
    QVERIFY(writeFile(real, "[outdoor_temperature]\r\ndeg_C=\"-3.5\"\r\n", 120));
    QCOMPARE(LireCapteur(globals, systeme).valeur, -3.5);
}

QTEST_GUILESS_MAIN(TestVirtualStore)
#include "tst_virtualstore.moc"
