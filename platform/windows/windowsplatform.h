// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/qtplatform.h"
#include "platform/windows/virtualstore.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QTimer>

namespace platform {

// The Windows backend: programs are started with CreateProcessW, other
// programs' top-level windows are reached through the window manager of
// Windows itself, and every path goes through the wide-character calls.
class WindowsPlatform : public QtPlatform
{
public:
    // The user's VirtualStore and protected folders as Windows reports them.
    explicit WindowsPlatform(QString programFolder = {});
    WindowsPlatform(VirtualStore store, QString programFolder);
    ~WindowsPlatform() override;

    QList<Drive> drives() const override;
    QString dataFileToRead(const QString& path) const override;
    // The short (8.3) name from GetShortPathNameW when `path` does not fit
    // the ANSI code page; none when the volume keeps no short names.
    QString storablePath(const QString& path) const override;

    // Starts `folder`\`fileName` with the folder as its current folder, its
    // window minimised without taking the focus. The failure message quotes
    // the reason Windows gives.
    LaunchResult launchFromFolder(const QString& folder, const QString& fileName) override;
    // Watches for visible windows titled `windowTitle` (letter case ignored)
    // of the program `programFile`, as findProgramWindows finds them,
    // for 30 seconds, without blocking, and minimises each one that is not,
    // asking again a few times when it shows itself again. A new call starts
    // the watch afresh.
    void minimiseStartedProgram(const QString& windowTitle, const QString& programFile) override;
    // Sends nothing: typing into whatever window is active is never safe, and
    // minimising does not need it.
    void sendKeys(const QString& keys) override;

    // Top-level windows, hidden ones included, as FindWindow sees them.
    QList<WindowHandle> findWindows(const QString& title) override;
    // The image of the window's process (GetWindowThreadProcessId,
    // QueryFullProcessImageNameW).
    QString windowProgram(WindowHandle window) override;
    // Posts WM_CLOSE; does not wait.
    void requestClose(WindowHandle window) override;
    // Minimises without waiting for the window's owner.
    void requestIconify(WindowHandle window) override;
    void beep() override;

private:
    void watchForWindows();

    VirtualStore m_store;
    QTimer m_watch;
    QDeadlineTimer m_watchEnd;
    QString m_watchedTitle;
    QString m_watchedProgram;
    QHash<WindowHandle, int> m_minimiseRequests;
};

// The text Windows gives for a system error code, without its final line end.
QString systemErrorText(unsigned long code);

} // namespace platform
