// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/qtplatform.h"
#include "platform/windowsystem.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QTimer>

#include <memory>

namespace platform {

// The Linux backend: programs are started from their folder (Windows programs
// through Wine) and other programs' windows are reached through X11 when a
// display is available; without one no window is ever found.
class LinuxPlatform : public QtPlatform
{
public:
    // Windows of the X display named by DISPLAY; none at all without one.
    LinuxPlatform();
    explicit LinuxPlatform(std::unique_ptr<WindowSystem> windows, QString programFolder = {});
    ~LinuxPlatform() override;

    // "/", drive C: of each of the user's Wine prefixes, then the mounted
    // volumes, pseudo file systems and snap images left out.
    QList<Drive> drives() const override;
    // A Windows program is started through Wine, in the Wine prefix that holds
    // it; Wine's own failure, known only later, goes to the launch failure
    // handler.
    LaunchResult launchFromFolder(const QString& folder, const QString& fileName) override;
    // Watches for the windows titled `windowTitle` (letter case ignored) of
    // the program `programFile`, as findProgramWindows finds them, for
    // at most 30 seconds and asks each one to be iconified as soon as a window
    // manager shows it. A window still or again shown a second after a request
    // is asked again, up to IconifyRequestsPerWindow times: a request can come
    // before the window manager has really taken the window on, and some
    // programs show their window a second time. The watch ends early once no
    // window has been asked for a few seconds. No keystroke is involved. A new
    // call starts the watch afresh.
    void minimiseStartedProgram(const QString& windowTitle, const QString& programFile) override;
    static constexpr int IconifyRequestsPerWindow = 5;
    // True while minimiseStartedProgram still watches.
    bool isWatching() const { return m_watch.isActive(); }
    // Sends nothing: there is no portable way to type into another program,
    // and minimising does not need it here.
    void sendKeys(const QString& keys) override;

    QList<WindowHandle> findWindows(const QString& title) override;
    // The program of the process the window names (_NET_WM_PID on X11), as
    // its command line gives it.
    QString windowProgram(WindowHandle window) override;
    void requestClose(WindowHandle window) override;
    void requestIconify(WindowHandle window) override;
    void beep() override;

private:
    void watchForWindows();

    std::unique_ptr<WindowSystem> m_windows;
    // Parent of the Wine starts being watched: destroyed with the platform, it
    // takes them along without a report.
    QObject m_launches;
    QTimer m_watch;
    QDeadlineTimer m_watchEnd;
    QString m_watchedTitle;
    QString m_watchedProgram;
    struct Requests
    {
        int sent = 0;
        QDeadlineTimer askAgain;
    };
    QHash<WindowHandle, Requests> m_requests;
    QDeadlineTimer m_quietEnd{QDeadlineTimer::Forever};
};

} // namespace platform
