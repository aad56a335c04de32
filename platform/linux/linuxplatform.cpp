#include "platform/linux/linuxplatform.h"

#include "platform/dummy/dummywindowsystem.h"
#include "platform/linux/drives.h"
#include "platform/linux/launcher.h"
#include "platform/linux/x11windowsystem.h"

#include <QDir>

#include <chrono>

namespace platform {
namespace {

using namespace std::chrono_literals;

constexpr auto WatchInterval = 250ms;
constexpr auto WatchDuration = 30s;
// Once a window has been sent to the background, a little longer for the others.
constexpr auto WatchAfterIconify = 3s;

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
    QObject::connect(&m_watch, &QTimer::timeout, &m_watch, [this] { watchForWindows(); });
}

LinuxPlatform::~LinuxPlatform() = default;

QList<Drive> LinuxPlatform::drives() const
{
    return listDrives(QDir::homePath(), qEnvironmentVariable("WINEPREFIX"), mountedVolumes());
}

LaunchResult LinuxPlatform::launchFromFolder(const QString& folder, const QString& fileName)
{
    return launchProgram(folder, fileName, findProgramOnPath, &m_launches,
                         [this](const QString& message) { reportLaunchFailure(message); });
}

void LinuxPlatform::minimiseStartedProgram(const QString& windowTitle)
{
    m_watchedTitle = windowTitle;
    m_iconified.clear();
    m_watchEnd.setRemainingTime(WatchDuration);
    m_watch.start();
    watchForWindows();
}

void LinuxPlatform::watchForWindows()
{
    for (WindowHandle window : m_windows->findWindows(m_watchedTitle)) {
        if (m_iconified.contains(window) || !m_windows->isShownNormally(window))
            continue;
        m_windows->requestIconify(window);
        m_iconified.insert(window);
        if (m_watchEnd.remainingTimeAsDuration() > WatchAfterIconify)
            m_watchEnd.setRemainingTime(WatchAfterIconify);
    }
    if (m_watchEnd.hasExpired())
        m_watch.stop();
}

void LinuxPlatform::sendKeys(const QString&) {}

QList<WindowHandle> LinuxPlatform::findWindows(const QString& title)
{
    return m_windows->findWindows(title);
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
