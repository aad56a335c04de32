// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/windowsystem.h"

#include <memory>

namespace platform {

// Other programs' top-level windows on an X display, through a connection of
// its own: it serves whatever display the program itself is shown on.
// Windows destroyed while they are being examined are skipped.
class X11WindowSystem : public WindowSystem
{
public:
    // Connects to the display named by DISPLAY; null when that fails.
    static std::unique_ptr<X11WindowSystem> open();
    ~X11WindowSystem() override;

    // Client windows, mapped or not, whose title (_NET_WM_NAME, else WM_NAME)
    // equals `title`, letter case ignored: those a window manager frames, and
    // the root's children that hold no such client. InputOnly windows never
    // count.
    QList<WindowHandle> findWindows(const QString& title) override;
    // _NET_WM_PID, unless WM_CLIENT_MACHINE names another machine than this
    // one.
    qint64 windowProcess(WindowHandle window) override;
    // WM_DELETE_WINDOW when the window takes it, else a _NET_CLOSE_WINDOW
    // request to the window manager.
    void requestClose(WindowHandle window) override;
    // ICCCM WM_CHANGE_STATE to IconicState, addressed to the window manager.
    void requestIconify(WindowHandle window) override;
    // WM_STATE says NormalState.
    bool isShownNormally(WindowHandle window) override;
    void beep() override;

private:
    struct Connection;
    explicit X11WindowSystem(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> d;
};

} // namespace platform
