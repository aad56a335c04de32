// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The portable services shared by the backends, and the recording fake.
#include "platform/fake/fakeplatform.h"
#include "platform/qtplatform.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The portable part alone; what it leaves to a backend is unused here.
class PortablePlatform : public platform::QtPlatform
{
public:
    // The overrides return empty values or do nothing, so PortablePlatform can be built; the tests
    // here call only ordinaryFileExists, setCurrentFolder, currentFolder, decimalSeparator and
    // shortDateFormat on it.
    QList<platform::Drive> drives() const override { return {}; }
    platform::LaunchResult launchFromFolder(const QString&, const QString&) override { return {}; }
    void minimiseStartedProgram(const QString&, const QString&) override {}
    void sendKeys(const QString&) override {}
    QList<platform::WindowHandle> findWindows(const QString&) override { return {}; }
    void requestClose(platform::WindowHandle) override {}
    void requestIconify(platform::WindowHandle) override {}
    void beep() override {}
};

// Returns true only when the file opens for writing and exactly one byte lands in it, so each file
// made here is a non-empty regular file; opening WriteOnly truncates any existing file.
bool createFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

class TestQtPlatform : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ordinaryFileExists_data();
    void ordinaryFileExists();
    void setCurrentFolder_data();
    void setCurrentFolder();
    void localeFormats_data();
    void localeFormats();
    void fakeWindowsCloseAfterTheirRequests_data();
    void fakeWindowsCloseAfterTheirRequests();

private:
    // Process-wide current folder at the start of each data row, kept because setCurrentFolder
    // changes it for the whole process and later rows must not start inside a removed temporary
    // folder.
    QString m_startFolder;
};

// Runs before every data row, so each row restores the folder it started in.
void TestQtPlatform::init()
{
    m_startFolder = QDir::currentPath();
}

// Undoes both process-wide changes the tests make: the current folder (setCurrentFolder) and the
// default locale (localeFormats), which is reset to the C locale rather than to any earlier
// default.
void TestQtPlatform::cleanup()
{
    QDir::setCurrent(m_startFolder);
    QLocale::setDefault(QLocale::c());
}

// Paths are relative to a fresh temporary folder. Only regular files count; a dot-file at the top
// does not, but a regular file inside a dot-folder does, so hiding is judged on the file's own
// name and not on its parent folders.
void TestQtPlatform::ordinaryFileExists_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");
    QTest::newRow("regular file") << "Calorvue.cfg" << true;
    QTest::newRow("regular file in a hidden folder") << ".cache/Calorvue.cfg" << true;
    QTest::newRow("missing file") << "absent.cfg" << false;
    QTest::newRow("directory") << "dossier" << false;
    QTest::newRow("dot-file") << ".Calorvue.cfg" << false;
    QTest::newRow("empty path") << "" << false;
}

void TestQtPlatform::ordinaryFileExists()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    // A new temporary folder for each row, removed when dir leaves scope at the end of the row.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("dossier")));
    QVERIFY(root.mkpath(QStringLiteral(".cache")));
    // Both a dot-file and a plain file under a dot-folder are made, so the rows can tell a hidden
    // name from a hidden parent.
    for (const char* name : {"Calorvue.cfg", ".Calorvue.cfg", ".cache/Calorvue.cfg"})
        QVERIFY(createFile(root.filePath(QLatin1String(name))));
    // An empty path stays a null string; root.filePath("") would give the temporary folder itself
    // and test the directory case a second time.
    const QString full = path.isEmpty() ? QString() : root.filePath(path);

    PortablePlatform portable;
    platform::FakePlatform fake;
    // The base class and the fake must give the same answer, so tests that run on the fake see the
    // same rules as a real backend.
    QCOMPARE(portable.ordinaryFileExists(full), exists);
    QCOMPARE(fake.ordinaryFileExists(full), exists);
}

void TestQtPlatform::setCurrentFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("succeeds");
    // A folder name with a space must work; a regular file, a missing folder and an empty name
    // must all fail.
    QTest::newRow("existing folder") << "Heavy Weather" << true;
    QTest::newRow("missing folder") << "absent" << false;
    QTest::newRow("a file") << "fichier.txt" << false;
    QTest::newRow("empty name") << "" << false;
}

void TestQtPlatform::setCurrentFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, succeeds);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Heavy Weather")));
    QVERIFY(createFile(QDir(dir.path()).filePath(QStringLiteral("fichier.txt"))));
    // Same mapping as in ordinaryFileExists: an empty name stays null instead of naming the
    // temporary folder.
    const QString folder = name.isEmpty() ? QString() : QDir(dir.path()).filePath(name);

    PortablePlatform portable;
    // Taken before the call, so a failed change can be shown to leave the current folder
    // untouched.
    const QString before = portable.currentFolder();
    QCOMPARE(portable.setCurrentFolder(folder), succeeds);
    if (succeeds) {
        // Compared through canonical paths, so a link or another spelling of the temporary folder
        // does not fail the check.
        QCOMPARE(QDir(portable.currentFolder()).canonicalPath(), QDir(folder).canonicalPath());
        // currentFolder must report exactly what QDir::currentPath gives, so it follows the
        // process's real current folder.
        QCOMPARE(QDir::currentPath(), portable.currentFolder());
    } else {
        QCOMPARE(portable.currentFolder(), before);
    }
}

void TestQtPlatform::localeFormats_data()
{
    // Each row pairs a locale with its decimal separator and short date pattern; the US row shows
    // a dot and a month-first pattern without leading zeros, the others a comma and day-first.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("dateFormat");
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << QChar(u',')
                            << "dd/MM/yyyy";
    QTest::newRow("English (US)") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar(u'.')
                                  << "M/d/yy";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QChar(u',')
                            << "dd.MM.yy";
}

void TestQtPlatform::localeFormats()
{
    QFETCH(QLocale, locale);
    QFETCH(QChar, separator);
    QFETCH(QString, dateFormat);
    // Set before the platform is built and before each call, so the test holds whether QtPlatform
    // reads the default locale at construction or on each request; cleanup puts the C locale back.
    QLocale::setDefault(locale);
    PortablePlatform portable;
    QCOMPARE(portable.decimalSeparator(), separator);
    QCOMPARE(portable.shortDateFormat(), dateFormat);
}

void TestQtPlatform::fakeWindowsCloseAfterTheirRequests_data()
{
    // closesAfter is how many close requests make the fake window disappear, with 0 meaning never;
    // for example 3 and 2 leave it open, 3 and 3 close it.
    QTest::addColumn<int>("closesAfter");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("stillThere");
    QTest::newRow("closes on the first request") << 1 << 1 << false;
    QTest::newRow("third of three not reached") << 3 << 2 << true;
    QTest::newRow("third of three reached") << 3 << 3 << false;
    QTest::newRow("never closes") << 0 << 5 << true;
}

void TestQtPlatform::fakeWindowsCloseAfterTheirRequests()
{
    QFETCH(int, closesAfter);
    QFETCH(int, requests);
    QFETCH(bool, stillThere);
    platform::FakePlatform fake;
    // A second window with another title shows that searching and closing touch only the window
    // asked for.
    const platform::WindowHandle other = fake.addWindow(QStringLiteral("Calorvue"));
    const platform::WindowHandle station =
        fake.addWindow(QStringLiteral("Heavy Weather"), closesAfter);
    // The search ignores letter case: lower-case text finds the window titled "Heavy Weather", and
    // nothing else.
    QCOMPARE(fake.findWindows(QStringLiteral("heavy weather")), QList{station});

    for (int i = 0; i < requests; ++i)
        fake.requestClose(fake.findWindow(QStringLiteral("HEAVY WEATHER")));

    QCOMPARE(fake.findWindows(QStringLiteral("heavy weather")).size(), stillThere ? 1 : 0);
    // Every request is recorded in order, whether or not it closed the window; for 3 and 2 the
    // record is {station, station}.
    QCOMPARE(fake.closeRequests, QList<platform::WindowHandle>(requests, station));
    // The other window must survive all requests made to the station's window.
    QVERIFY(fake.window(other) != nullptr);
}

QTEST_GUILESS_MAIN(TestQtPlatform)
#include "tst_qtplatform.moc"
