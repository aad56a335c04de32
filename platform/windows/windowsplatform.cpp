// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/windows/windowsplatform.h"

#include <QDir>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <chrono>
#include <string>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

// The window list is searched four times a second while the watch lasts.
constexpr auto WatchInterval = 250ms;
constexpr auto WatchDuration = 30s;
// After each minimise request the watch goes on this long, for a window that
// shows itself again or for the program's other windows.
constexpr auto WatchAfterMinimise = 5s;
// Requests per window; once this count is reached, a window that keeps showing itself is left
// alone.
constexpr int MaxMinimiseRequests = 5;

// The pointer stays valid only while `text` lives unchanged; utf16() is terminated by a null, as
// the wide calls need.
const wchar_t* wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

HWND toHwnd(WindowHandle window)
{
    return reinterpret_cast<HWND>(window);
}

// KF_FLAG_DONT_VERIFY returns the path without checking that the folder exists. An empty string
// comes back on failure.
QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

// A folder Windows does not report comes back empty, and VirtualStore skips it.
VirtualStore userVirtualStore()
{
    return VirtualStore(knownFolder(FOLDERID_LocalAppData),
                        {knownFolder(FOLDERID_ProgramFilesX86), knownFolder(FOLDERID_ProgramFiles),
                         knownFolder(FOLDERID_Windows), knownFolder(FOLDERID_ProgramData)});
}

// No "insert a disk" box from the system while a drive is examined.
class QuietDriveErrors
{
public:
    // Applies to this thread only; the previous mode is restored on destruction, so nesting keeps
    // the outer mode.
    QuietDriveErrors()
    {
        SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &m_previous);
    }
    ~QuietDriveErrors() { SetThreadErrorMode(m_previous, nullptr); }
    QuietDriveErrors(const QuietDriveErrors&) = delete;
    QuietDriveErrors& operator=(const QuietDriveErrors&) = delete;

private:
    DWORD m_previous = 0;
};

struct WindowSearch
{
    std::wstring title;
    QList<WindowHandle> found;
};

// Called by EnumWindows for each top-level window; returning TRUE keeps the enumeration going.
// Windows whose title is shorter than the one sought are skipped without reading it. Otherwise the
// whole title must equal the sought one, letter case ignored, so a longer title never matches.
BOOL CALLBACK collectWindow(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<WindowSearch*>(data);
    const int length = GetWindowTextLengthW(window);
    if (length < static_cast<int>(search->title.size()))
        return TRUE;
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    const int read = GetWindowTextW(window, text.data(), length + 1);
    if (CompareStringOrdinal(text.data(), read, search->title.data(),
                             static_cast<int>(search->title.size()), TRUE) == CSTR_EQUAL)
        search->found.append(reinterpret_cast<WindowHandle>(window));
    return TRUE;
}

LaunchResult failure(const QString& message)
{
    return {false, message};
}

} // namespace

// A code the system has no text for gives "erreur" followed by the number.
QString systemErrorText(unsigned long code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text =
        length > 0 ? QString::fromWCharArray(buffer, static_cast<qsizetype>(length)) : QString();
    LocalFree(buffer);
    text = text.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("erreur %1").arg(code);
    return text;
}

WindowsPlatform::WindowsPlatform(QString programFolder)
    : WindowsPlatform(userVirtualStore(), std::move(programFolder))
{
}

WindowsPlatform::WindowsPlatform(VirtualStore store, QString programFolder)
    : QtPlatform(std::move(programFolder)), m_store(std::move(store))
{
    m_watch.setInterval(WatchInterval);
    // The timer is the connection's context, so the connection ends with the timer, a member of
    // this object.
    QObject::connect(&m_watch, &QTimer::timeout, &m_watch, [this] { watchForWindows(); });
}

WindowsPlatform::~WindowsPlatform() = default;

// Bit i of GetLogicalDrives stands for letter 'A' + i: bit 2 gives name "c:" and root "C:/". A
// letter without a root folder is left out.
QList<Drive> WindowsPlatform::drives() const
{
    const QuietDriveErrors quiet;
    QList<Drive> drives;
    const DWORD letters = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if ((letters & (DWORD(1) << i)) == 0)
            continue;
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
        const UINT type = GetDriveTypeW(root);
        if (type == DRIVE_NO_ROOT_DIR)
            continue;
        Drive drive;
        drive.name = QString(QChar(u'a' + i)) + QLatin1Char(':');
        drive.root = QString(QChar(u'A' + i)) + QStringLiteral(":/");
        // A network drive whose server is gone would keep the list waiting.
        if (type != DRIVE_REMOTE) {
            wchar_t label[MAX_PATH + 1] = {};
            // A failed look-up marks the drive not ready only for ERROR_NOT_READY, such as a
            // reader with no disk; other errors leave it ready with no label. Remote drives get no
            // label.
            if (GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr,
                                      0))
                drive.label = QString::fromWCharArray(label);
            else
                drive.ready = GetLastError() != ERROR_NOT_READY;
        }
        drives.append(drive);
    }
    return drives;
}

QString WindowsPlatform::dataFileToRead(const QString& path) const
{
    return m_store.fileToRead(path);
}

// An empty string comes back when no short form can be found or it still does not fit.
QString WindowsPlatform::storablePath(const QString& path) const
{
    if (fitsEightBitNames(path))
        return path;
    const QString native = QDir::toNativeSeparators(path);
    // The first call asks for the length, terminator included. If the second reports as much or
    // more, the buffer was too small, and the path is refused.
    const DWORD length = GetShortPathNameW(wide(native), nullptr, 0);
    if (length == 0)
        return {};
    std::vector<wchar_t> buffer(length, L'\0');
    const DWORD written = GetShortPathNameW(wide(native), buffer.data(), length);
    if (written == 0 || written >= length)
        return {};
    QString shortPath = QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(written));
    // The short path keeps the caller's separators: "/" unless `path` had a backslash.
    if (!path.contains(QLatin1Char('\\')))
        shortPath = QDir::fromNativeSeparators(shortPath);
    return fitsEightBitNames(shortPath) ? shortPath : QString();
}

LaunchResult WindowsPlatform::launchFromFolder(const QString& folder, const QString& fileName)
{
    const QString nativeFolder = QDir::toNativeSeparators(folder);
    // This changes the current folder of the whole process, and the program path is then resolved
    // from it. An empty folder is reported with the text of ERROR_PATH_NOT_FOUND.
    if (folder.isEmpty() || !SetCurrentDirectoryW(wide(nativeFolder))) {
        const DWORD error = folder.isEmpty() ? DWORD(ERROR_PATH_NOT_FOUND) : GetLastError();
        return failure(QStringLiteral("Impossible d'ouvrir le dossier de Heavy Weather :\n%1"
                                      "\n\nWindows indique : %2")
                           .arg(nativeFolder, systemErrorText(error)));
    }

    const QString here = QDir::toNativeSeparators(QDir::currentPath());
    const QString program = QDir::toNativeSeparators(QDir(here).absoluteFilePath(fileName));
    // The program path is quoted, so that a folder name with spaces stays one argument.
    std::wstring commandLine = L"\"" + program.toStdWString() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(wide(program), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        wide(here), &startup, &process)) {
        const DWORD error = GetLastError();
        return failure(QStringLiteral("Impossible de lancer « %1 » depuis le dossier :\n%2"
                                      "\n\nWindows indique : %3")
                           .arg(fileName, here, systemErrorText(error)));
    }
    // The handles are closed at once: the process is not waited for.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {true, {}};
}

void WindowsPlatform::minimiseStartedProgram(const QString& windowTitle, const QString& programFile)
{
    m_watchedTitle = windowTitle;
    m_watchedProgram = programFile;
    // Counts start again from zero, so an earlier watch's requests do not hold back the new one.
    m_minimiseRequests.clear();
    m_watchEnd.setRemainingTime(WatchDuration);
    m_watch.start();
    // A first search at once, so a window already shown need not wait 250 ms.
    watchForWindows();
}

void WindowsPlatform::watchForWindows()
{
    for (WindowHandle window : findProgramWindows(m_watchedTitle, m_watchedProgram)) {
        const HWND hwnd = toHwnd(window);
        if (!IsWindowVisible(hwnd) || IsIconic(hwnd))
            continue;
        int& requests = m_minimiseRequests[window];
        if (requests >= MaxMinimiseRequests)
            continue;
        ++requests;
        requestIconify(window);
        // Each request sets the end to five seconds from now, whether later or sooner than the one
        // before. A window minimised two seconds in ends the watch about seven seconds in, unless
        // another window appears.
        m_watchEnd.setRemainingTime(WatchAfterMinimise);
    }
    if (m_watchEnd.hasExpired())
        m_watch.stop();
}

void WindowsPlatform::sendKeys(const QString&) {}

QList<WindowHandle> WindowsPlatform::findWindows(const QString& title)
{
    WindowSearch search{title.toStdWString(), {}};
    // An empty title gives no windows, without enumerating.
    if (search.title.empty())
        return {};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

QString WindowsPlatform::windowProgram(WindowHandle window)
{
    DWORD processId = 0;
    if (window == 0 || GetWindowThreadProcessId(toHwnd(window), &processId) == 0 || processId == 0)
        return {};
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return {};
    std::vector<wchar_t> path(32768);
    // The buffer's capacity goes in; the number of characters written, without the terminator,
    // comes back.
    DWORD length = static_cast<DWORD>(path.size());
    const bool known = QueryFullProcessImageNameW(process, 0, path.data(), &length);
    CloseHandle(process);
    return known ? QString::fromWCharArray(path.data(), static_cast<qsizetype>(length)) : QString();
}

void WindowsPlatform::requestClose(WindowHandle window)
{
    // A null handle is ignored; the message is posted and the call returns without waiting.
    if (window != 0)
        PostMessageW(toHwnd(window), WM_CLOSE, 1, 1);
}

void WindowsPlatform::requestIconify(WindowHandle window)
{
    if (window != 0)
        ShowWindowAsync(toHwnd(window), SW_MINIMIZE);
}

void WindowsPlatform::beep()
{
    MessageBeep(MB_OK);
}

std::unique_ptr<Platform> createPlatform()
{
    // The backend built with an empty program folder and the user's own VirtualStore.
    return std::make_unique<WindowsPlatform>();
}

} // namespace platform
