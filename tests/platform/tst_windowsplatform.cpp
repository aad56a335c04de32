// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The Windows backend against Windows itself (or Wine): other programs'
// windows, launching, drives, and where Heavy Weather's data is read.
#include "app/lecteur.h"
#include "platform/windows/windowsplatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>

using platform::WindowHandle;
using platform::WindowsPlatform;

namespace {

// Another program starts and ends slowly on a loaded machine, under Wine.
constexpr int StartTimeout = 30000;

// WM_CLOSE messages received by test windows; reset by init before every row.
int closeMessages = 0;

// Counts WM_CLOSE, then leaves it to DefWindowProcW, whose default handling of that message
// destroys the window.
LRESULT CALLBACK testWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        ++closeMessages;
    return DefWindowProcW(window, message, wParam, lParam);
}

// A top-level window of this process, destroyed with the object unless it
// closed already.
class TestWindow
{
public:
    // The window class is registered once for the process by the static initialiser; the title is
    // passed as UTF-16 so accented and Greek titles arrive whole. A window not asked to be visible
    // is never shown.
    TestWindow(const QString& title, bool visible)
    {
        static const ATOM windowClass = [] {
            WNDCLASSW c{};
            c.lpfnWndProc = testWindowProcedure;
            c.hInstance = GetModuleHandleW(nullptr);
            c.lpszClassName = L"CalorvueTestWindow";
            return RegisterClassW(&c);
        }();
        m_window =
            CreateWindowExW(0, MAKEINTATOM(windowClass),
                            reinterpret_cast<const wchar_t*>(title.utf16()), WS_OVERLAPPEDWINDOW, 0,
                            0, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // Shows the window without making it the active one.
        if (m_window && visible)
            ShowWindow(m_window, SW_SHOWNOACTIVATE);
    }
    // The window may already be gone after a WM_CLOSE, hence the IsWindow check.
    ~TestWindow()
    {
        if (IsWindow(m_window))
            DestroyWindow(m_window);
    }
    // Not copyable, so two objects never destroy the same window.
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return m_window; }
    // The same value as the HWND, reinterpreted; toHwnd turns it back.
    WindowHandle handle() const { return reinterpret_cast<WindowHandle>(m_window); }

private:
    HWND m_window = nullptr;
};

HWND toHwnd(WindowHandle window)
{
    return reinterpret_cast<HWND>(window);
}

// The helper program is expected next to this test executable; tests copy it under other names and
// folders.
QString helperProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fenetre_heavyweather.exe");
}

// Returns an empty string when the folder cannot be found; the buffer is freed in both cases, as
// CoTaskMemFree accepts null.
QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

// Empty when the file cannot be opened.
QString readUtf8(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Flushes before setting the modification time, so the write cannot move that time afterwards.
bool writeFile(const QString& path, const QByteArray& content, const QDateTime& modified)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.flush() && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace

class TestWindowsPlatform : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findWindows_data();
    void findWindows();
    void requestCloseSendsWmClose();
    void onlyHeavyWeatherProcessesCount();
    void launchRunsInItsFolderMinimised();
    void minimisesAWindowThatShowsItself();
    void failedLaunchSaysWhy_data();
    void failedLaunchSaysWhy();
    void drivesListTheSystemDrive();
    void storablePathFitsTheCodePage_data();
    void storablePathFitsTheCodePage();
    void readsTheVirtualStoreCopy();
    void userVirtualStore();

private:
    void closeHelpers();

    QString m_startFolder;
    // Removed once the helpers are gone and the current folder is back.
    std::unique_ptr<QTemporaryDir> m_root;
};

// A fresh temporary folder for every row, so files and helper copies of one row never meet
// another's.
void TestWindowsPlatform::init()
{
    m_startFolder = QDir::currentPath();
    closeMessages = 0;
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
}

// launchFromFolder moves this process into the program's folder, so the helpers must end and the
// current folder come back before the folder can be removed.
void TestWindowsPlatform::cleanup()
{
    closeHelpers();
    QDir::setCurrent(m_startFolder);
    m_root.reset();
}

// Helpers started by a test end before the next one starts.
void TestWindowsPlatform::closeHelpers()
{
    // Asks every window titled "heavy weather" in any case to close, then waits up to StartTimeout
    // until none is left.
    WindowsPlatform systeme;
    for (WindowHandle window : systeme.findWindows(QStringLiteral("heavy weather")))
        systeme.requestClose(window);
    QTRY_VERIFY_WITH_TIMEOUT(systeme.findWindows(QStringLiteral("heavy weather")).isEmpty(),
                             StartTimeout);
}

void TestWindowsPlatform::findWindows_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<bool>("found");

    // A match is the whole title ignoring case, capitals with accents or in Greek included; hidden
    // windows count, while a longer or shorter title or a trailing blank does not.
    QTest::newRow("other letter case") << "HEAVY weather" << true << "heavy weather" << true;
    QTest::newRow("same letter case") << "heavy weather" << true << "heavy weather" << true;
    QTest::newRow("hidden window") << "Heavy Weather" << false << "heavy weather" << true;
    QTest::newRow("accented capitals") << "MÉTÉO ΩΜΈΓΑ" << true << "météo ωμέγα" << true;
    QTest::newRow("longer title") << "Heavy Weather - WS2300" << true << "heavy weather" << false;
    QTest::newRow("shorter title") << "Heavy Weathe" << true << "heavy weather" << false;
    QTest::newRow("blank after") << "Heavy Weather " << true << "heavy weather" << false;
}

void TestWindowsPlatform::findWindows()
{
    QFETCH(QString, title);
    QFETCH(bool, visible);
    QFETCH(QString, searched);
    QFETCH(bool, found);

    const TestWindow window(title, visible);
    QVERIFY(window.hwnd());
    WindowsPlatform systeme;
    QCOMPARE(systeme.findWindows(searched).contains(window.handle()), found);
    // findWindow must give this window exactly when findWindows includes it.
    QCOMPARE(systeme.findWindow(searched) == window.handle(), found);
}

void TestWindowsPlatform::requestCloseSendsWmClose()
{
    const TestWindow window(QStringLiteral("HEAVY weather"), true);
    const TestWindow other(QStringLiteral("Calorvue"), true);
    WindowsPlatform systeme;
    const QList<WindowHandle> found = systeme.findWindows(QStringLiteral("heavy weather"));
    QVERIFY(found.contains(window.handle()));
    QVERIFY(!found.contains(other.handle()));

    systeme.requestClose(window.handle());
    QVERIFY(IsWindow(window.hwnd())); // posted, not sent
    // QTRY_VERIFY spins the event loop, which dispatches the posted WM_CLOSE to this thread's
    // window and lets DefWindowProcW destroy it.
    QTRY_VERIFY(!IsWindow(window.hwnd()));
    // Exactly one WM_CLOSE went to the test windows, and none to the other one.
    QCOMPARE(closeMessages, 1);
    QVERIFY(IsWindow(other.hwnd()));
    QVERIFY(!systeme.findWindows(QStringLiteral("heavy weather")).contains(window.handle()));
}

// The same program copied under two names: only the copy named "heavy
// weather.exe" is Heavy Weather; a window of this test titled "Heavy Weather"
// is another program's.
void TestWindowsPlatform::onlyHeavyWeatherProcessesCount()
{
    const QString station = m_root->filePath(QStringLiteral("station"));
    const QString other = m_root->filePath(QStringLiteral("explorateur"));
    QVERIFY(QDir().mkpath(station));
    QVERIFY(QDir().mkpath(other));
    QVERIFY(QFile::copy(helperProgram(), station + QStringLiteral("/heavy weather.exe")));
    QVERIFY(QFile::copy(helperProgram(), other + QStringLiteral("/gestionnaire.exe")));
    // This test's own window also carries the searched title.
    const TestWindow ours(QStringLiteral("Heavy Weather"), true);

    WindowsPlatform systeme;
    QVERIFY(systeme.launchFromFolder(other, QStringLiteral("gestionnaire.exe")).ok);
    QVERIFY(systeme.launchFromFolder(station, QStringLiteral("heavy weather.exe")).ok);
    // Three titled windows: ours and one from each launched copy.
    QTRY_COMPARE_WITH_TIMEOUT(systeme.findWindows(QStringLiteral("heavy weather")).size(), 3,
                              StartTimeout);

    // The program name is given in upper case, so the file-name match ignores case; only the copy
    // in the station folder is kept.
    const QList<WindowHandle> found = systeme.findProgramWindows(
        QStringLiteral("heavy weather"), QStringLiteral("HEAVY WEATHER.EXE"));
    QCOMPARE(found.size(), 1);
    QVERIFY(platform::hasFileName(systeme.windowProgram(found.first()),
                                  QStringLiteral("heavy weather.exe")));
    // windowProgram gives the full path of the window's program; its folder must be the station
    // folder.
    QCOMPARE(QFileInfo(QFileInfo(systeme.windowProgram(found.first())).absolutePath()),
             QFileInfo(station));
    QVERIFY(platform::hasFileName(systeme.windowProgram(ours.handle()),
                                  QStringLiteral("tst_windowsplatform.exe")));
    // Handle 0 gives an empty program path.
    QVERIFY(systeme.windowProgram(0).isEmpty());
}

void TestWindowsPlatform::launchRunsInItsFolderMinimised()
{
    // Accents and Greek letters in the folder check a launch from a name outside the ANSI code
    // page.
    const QString folder = m_root->filePath(QStringLiteral("Météo Ωμέγα/Heavy Weather"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(helperProgram(), folder + QStringLiteral("/heavy weather.exe")));

    WindowsPlatform systeme;
    // Native separators and a differently cased program name must still launch it.
    const platform::LaunchResult result = systeme.launchFromFolder(
        QDir::toNativeSeparators(folder), QStringLiteral("Heavy Weather.EXE"));
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(result.message.isEmpty());
    // The launch leaves this process in the program's folder.
    QCOMPARE(QFileInfo(QDir::currentPath()), QFileInfo(folder));

    const QString written = folder + QStringLiteral("/dossier-courant.txt");
    // The helper writes its own current folder to dossier-courant.txt; once that file is non-empty
    // it must name the launch folder.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(written).size() > 0, StartTimeout);
    QCOMPARE(QFileInfo(readUtf8(written)), QFileInfo(folder));

    QTRY_VERIFY_WITH_TIMEOUT(!systeme.findWindows(QStringLiteral("heavy weather")).isEmpty(),
                             StartTimeout);
    const HWND window = toHwnd(systeme.findWindow(QStringLiteral("heavy weather")));
    QTRY_VERIFY_WITH_TIMEOUT(IsWindowVisible(window), StartTimeout);
    QVERIFY(IsIconic(window));
    // The helper's window must end visible, minimised and not in the foreground.
    QVERIFY(GetForegroundWindow() != window);
}

void TestWindowsPlatform::minimisesAWindowThatShowsItself()
{
    const QTemporaryDir& folder = *m_root;
    QVERIFY(QFile::copy(helperProgram(), folder.filePath(QStringLiteral("heavy weather.exe"))));
    // An empty marker file in the helper's folder; with it present the helper shows itself again,
    // and the test waits for remontree.txt before checking the window.
    QFile marker(folder.filePath(QStringLiteral("se-montre")));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();

    WindowsPlatform systeme;
    const platform::LaunchResult result =
        systeme.launchFromFolder(folder.path(), QStringLiteral("heavy weather.exe"));
    QVERIFY2(result.ok, qPrintable(result.message));
    // Called right after the launch, with the window title and program name to watch for.
    systeme.minimiseStartedProgram(QStringLiteral("heavy weather"),
                                   QStringLiteral("heavy weather.exe"));

    // It shows itself normally, is minimised, shows itself again, and is
    // minimised again.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(QStringLiteral("remontree.txt"))),
                             StartTimeout);
    const HWND window = toHwnd(systeme.findWindow(QStringLiteral("heavy weather")));
    QVERIFY(window);
    // Waits until the window is minimised again after showing itself.
    QTRY_VERIFY_WITH_TIMEOUT(IsIconic(window), StartTimeout);
    QVERIFY(IsWindowVisible(window));
}

void TestWindowsPlatform::failedLaunchSaysWhy_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QString>("start");
    // Code whose system text must end the message; 0 skips that comparison.
    QTest::addColumn<int>("error");

    QTest::newRow("no program") << true
                                << "Impossible de lancer « heavy weather.exe » depuis le "
                                   "dossier :\n"
                                << int(ERROR_FILE_NOT_FOUND);
    // Windows and Wine differ on the code; 0: any reason.
    QTest::newRow("no folder") << false << "Impossible d'ouvrir le dossier de Heavy Weather :\n"
                               << 0;
}

void TestWindowsPlatform::failedLaunchSaysWhy()
{
    QFETCH(bool, folderExists);
    QFETCH(QString, start);
    QFETCH(int, error);

    QString folder = m_root->filePath(QStringLiteral("Météo"));
    if (folderExists)
        QVERIFY(QDir().mkpath(folder));
    // Native separators, and the message must contain the folder exactly as given.
    folder = QDir::toNativeSeparators(folder);

    WindowsPlatform systeme;
    const platform::LaunchResult result =
        systeme.launchFromFolder(folder, QStringLiteral("heavy weather.exe"));
    QVERIFY(!result.ok);
    // Layout: the opening for the case, the folder, a blank line, "Windows indique : " and then
    // the system's reason.
    QVERIFY2(result.message.startsWith(start + folder + QStringLiteral("\n\nWindows indique : ")),
             qPrintable(result.message));
    const QString reason = result.message.section(QStringLiteral("Windows indique : "), 1);
    QVERIFY(!reason.trimmed().isEmpty());
    if (error != 0)
        QCOMPARE(reason, platform::systemErrorText(DWORD(error)));
    // When the folder exists the process has moved into it even though the program is missing;
    // when it does not, the current folder is unchanged.
    QCOMPARE(QFileInfo(QDir::currentPath()), QFileInfo(folderExists ? folder : m_startFolder));
}

// Each drive name is a lower-case letter and a colon, and its root is that letter in upper case
// and a slash: "c:" gives "C:/"; C: must be listed and ready.
void TestWindowsPlatform::drivesListTheSystemDrive()
{
    WindowsPlatform systeme;
    const QList<platform::Drive> drives = systeme.drives();
    const auto c = std::find_if(drives.cbegin(), drives.cend(), [](const platform::Drive& d) {
        return d.name == QStringLiteral("c:");
    });
    QVERIFY(c != drives.cend());
    QCOMPARE(c->root, QStringLiteral("C:/"));
    QVERIFY(c->ready);
    for (const platform::Drive& drive : drives) {
        QCOMPARE(drive.name.size(), 2);
        QVERIFY(drive.name.at(0).isLower());
        QCOMPARE(drive.root, drive.name.toUpper() + QLatin1Char('/'));
    }
}

void TestWindowsPlatform::storablePathFitsTheCodePage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("separators");
    // kept is true when the name fits code page 1252 and the path comes back unchanged; separators
    // chooses native backslashes in the given path.
    QTest::newRow("inside code page 1252") << QStringLiteral("Météo Été") << true << false;
    QTest::newRow("Greek letter, short name") << QStringLiteral("Météo Ωmega") << false << false;
    QTest::newRow("Greek letter, native separators")
        << QStringLiteral("Météo Ωmega") << false << true;
    QTest::newRow("CJK, short name") << QStringLiteral("気象") << false << false;
}

// A folder named outside the ANSI code page (1252 for the tests) is given by
// its short name, which fits it and leads to the same folder.
void TestWindowsPlatform::storablePathFitsTheCodePage()
{
    QFETCH(QString, name);
    QFETCH(bool, kept);
    QFETCH(bool, separators);
    // The expected results assume ANSI code page 1252.
    QCOMPARE(GetACP(), 1252u);
    const QString folder = QDir(m_root->path()).filePath(name + QStringLiteral("/Heavy Weather"));
    QVERIFY(QDir().mkpath(folder));
    // A file inside the folder lets the changed path be shown to reach the same folder.
    QVERIFY(writeFile(QDir(folder).filePath(QStringLiteral("currdat.lst")), "x",
                      QDateTime::currentDateTime()));
    const QString path = separators ? QDir::toNativeSeparators(folder) : folder;

    WindowsPlatform systeme;
    const QString stored = systeme.storablePath(path);
    QVERIFY(!stored.isEmpty());
    QVERIFY(platform::fitsEightBitNames(stored));
    if (kept) {
        QCOMPARE(stored, path);
        return;
    }
    // A changed path keeps the separator style of the path given.
    QVERIFY(stored != path);
    QCOMPARE(stored.contains(QLatin1Char('\\')), separators);
    QVERIFY(QFileInfo(QDir(stored).filePath(QStringLiteral("currdat.lst"))).isFile());
    // A folder that does not exist has no short name.
    QCOMPARE(systeme.storablePath(path + QStringLiteral("Ω")), QString());
}

void TestWindowsPlatform::readsTheVirtualStoreCopy()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString programFiles = root.filePath(QStringLiteral("Program Files (x86)"));
    const platform::VirtualStore store(root.filePath(QStringLiteral("Local")), {programFiles});
    // An explicit store built on the temporary folder, and an empty second argument, keep the
    // user's real folders out of this test.
    const WindowsPlatform systeme(store, {});

    Globals globals;
    globals.CheminHeavyWeather =
        QDir::toNativeSeparators(programFiles + QStringLiteral("/Météo Ω"));
    globals.SectionCapteur = QStringLiteral("indoor_temperature");
    const QString real = programFiles + QStringLiteral("/Météo Ω/currdat.lst");
    const QString twin = store.twinOf(real);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The real file is ten minutes older than now.
    QVERIFY(writeFile(real, "[indoor_temperature]\r\ndeg_C=\"19.5\"\r\n", now.addSecs(-600)));

    QCOMPARE(LireCapteur(globals, systeme).valeur, 19.5);
    QVERIFY(writeFile(twin, "[indoor_temperature]\r\ndeg_C=\"21.4\"\r\n", now));
    // No twin gives the real 19.5; a newer twin gives 21.4; after the real file is removed, the
    // twin alone is still read.
    QCOMPARE(LireCapteur(globals, systeme).valeur, 21.4);
    QVERIFY(QFile::remove(real));
    QCOMPARE(LireCapteur(globals, systeme).valeur, 21.4);
    QCOMPARE(systeme.dataFileToRead(real), twin);
}

// The store and protected folders come from the user's own known folders.
void TestWindowsPlatform::userVirtualStore()
{
    // A default-built WindowsPlatform takes its store and protected folders from these known
    // folders.
    const QString programFiles = knownFolder(FOLDERID_ProgramFilesX86);
    const QString local = knownFolder(FOLDERID_LocalAppData);
    QVERIFY(!programFiles.isEmpty() && !local.isEmpty());
    // The process id keeps the folder name apart from other runs.
    const QString name =
        QStringLiteral("Calorvue essai %1").arg(QCoreApplication::applicationPid());
    const QString real = programFiles + QLatin1Char('/') + name + QStringLiteral("/currdat.lst");
    // Built by hand: everything after the first colon, less its leading slash, so a Program Files
    // folder "C:/Program Files (x86)" gives "VirtualStore/Program Files (x86)/" plus the name.
    const QString twinFolder = local + QStringLiteral("/VirtualStore/") +
                               programFiles.section(QLatin1Char(':'), 1).mid(1) + QLatin1Char('/') +
                               name;
    // Only the twin is written; nothing is created in the protected folder itself.
    QVERIFY(writeFile(twinFolder + QStringLiteral("/currdat.lst"), "[s]\r\n",
                      QDateTime::currentDateTimeUtc()));

    const WindowsPlatform systeme;
    const QString read = systeme.dataFileToRead(real);
    // Removed before the comparison, since a failing QCOMPARE leaves the test function and would
    // leave the folder in the user's store.
    QDir(twinFolder).removeRecursively();
    QCOMPARE(QFileInfo(read), QFileInfo(twinFolder + QStringLiteral("/currdat.lst")));
    // A path outside the protected folders comes back unchanged.
    QCOMPARE(systeme.dataFileToRead(QStringLiteral("D:/Heavy Weather/currdat.lst")),
             QStringLiteral("D:/Heavy Weather/currdat.lst"));
}

// No Qt GUI is needed: test windows are made through Win32 directly.
QTEST_GUILESS_MAIN(TestWindowsPlatform)
#include "tst_windowsplatform.moc"
