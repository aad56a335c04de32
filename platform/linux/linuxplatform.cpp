// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/linuxplatform.h"

#include "platform/dummy/dummywindowsystem.h"
#include "platform/linux/drives.h"
#include "platform/linux/launcher.h"
#include "platform/linux/processes.h"
#include "platform/linux/x11windowsystem.h"

#include <QDir>

#include <chrono>

namespace platform {
namespace {

using namespace std::chrono_literals;

// The watch looks for windows four times a second, for at most WatchDuration.
constexpr auto WatchInterval = 250ms;
constexpr auto WatchDuration = 30s;
// How long a window manager gets to carry out a request before it is sent again.
constexpr auto AskAgainAfter = 1s;
// Once windows have been asked, how long the watch goes on after the last request,
// for a window shown again and for the program's other windows.
constexpr auto WatchAfterIconify = 4s;

// When no X display can be opened, a window system that finds nothing is used instead.
std::unique_ptr<WindowSystem> displayWindowSystem()
{
    if (std::unique_ptr<WindowSystem> x11 = X11WindowSystem::open())
        return x11;
    return std::make_unique<DummyWindowSystem>();
}

} // namespace

LinuxPlatform::LinuxPlatform() : LinuxPlatform(displayWindowSystem()) {}

LinuxPlatform::LinuxPlatform(std::unique_ptr<WindowSystem> windows, QString programFolder)
    : QtPlatform(std::move(programFolder)), m_windows(std::move(windows))
{
    m_watch.setInterval(WatchInterval);
    // The timer is the connection's context, so no tick can reach watchForWindows once the timer,
    // a member, has been destroyed.
    QObject::connect(&m_watch, &QTimer::timeout, &m_watch, [this] { watchForWindows(); });
}

LinuxPlatform::~LinuxPlatform() = default;

QList<Drive> LinuxPlatform::drives() const
{
    return listDrives(QDir::homePath(), qEnvironmentVariable("WINEPREFIX"), mountedVolumes());
}

LaunchResult LinuxPlatform::launchFromFolder(const QString& folder, const QString& fileName)
{
    // Wine watches are parented to m_launches, so their late reports stop once this platform is
    // destroyed.
    return launchProgram(folder, fileName, findProgramOnPath, &m_launches,
                         [this](const QString& message) { reportLaunchFailure(message); });
}

void LinuxPlatform::minimiseStartedProgram(const QString& windowTitle, const QString& programFile)
{
    m_watchedTitle = windowTitle;
    m_watchedProgram = programFile;
    // A new call forgets the request counts of the previous watch, so every window can be asked
    // anew.
    m_requests.clear();
    m_watchEnd.setRemainingTime(WatchDuration);
    // The quiet deadline only starts with the first request. Until then, the watch lasts the full
    // WatchDuration.
    m_quietEnd = QDeadlineTimer(QDeadlineTimer::Forever);
    m_watch.start();
    // A first look is taken at once, without waiting 250 ms for the first tick.
    watchForWindows();
}

void LinuxPlatform::watchForWindows()
{
    for (WindowHandle window : findProgramWindows(m_watchedTitle, m_watchedProgram)) {
        // A new window gets a zeroed entry whose default askAgain deadline has already expired, so
        // it can be asked at once.
        Requests& requests = m_requests[window];
        // A window is skipped once it has been asked five times, within a second of its last
        // request, or while it is not in the normal state, for instance already iconic or not yet
        // managed.
        if (requests.sent == IconifyRequestsPerWindow || !requests.askAgain.hasExpired() ||
            !m_windows->isShownNormally(window))
            continue;
        m_windows->requestIconify(window);
        ++requests.sent;
        requests.askAgain.setRemainingTime(AskAgainAfter);
        // Each request pushes the quiet deadline four seconds further. The watch therefore ends
        // four seconds after the last request or after 30 seconds, whichever comes first.
        m_quietEnd.setRemainingTime(WatchAfterIconify);
    }
    if (m_watchEnd.hasExpired() || m_quietEnd.hasExpired())
        m_watch.stop();
}

void LinuxPlatform::sendKeys(const QString&) {}

QList<WindowHandle> LinuxPlatform::findWindows(const QString& title)
{
    return m_windows->findWindows(title);
}

QString LinuxPlatform::windowProgram(WindowHandle window)
{
    const qint64 process = m_windows->windowProcess(window);
    // A zero process id means no usable process, and then /proc is not read.
    return process > 0 ? processProgram(process) : QString();
}

void LinuxPlatform::requestClose(WindowHandle window)
{
    m_windows->requestClose(window);
}

void LinuxPlatform::requestIconify(WindowHandle window)
{
    m_windows->requestIconify(window);
}

void LinuxPlatform::beep()
{
    m_windows->beep();
}

std::unique_ptr<Platform> createPlatform()
{
    return std::make_unique<LinuxPlatform>();
}

} // namespace platform
