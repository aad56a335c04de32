// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/platform.h"

namespace platform {

// Other programs' top-level windows, on a display connection of our own.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;
    virtual QList<WindowHandle> findWindows(const QString& title) = 0;
    // The process that owns the window, as the window says; 0 when it does
    // not say, or runs on another machine.
    virtual qint64 windowProcess(WindowHandle window) = 0;
    virtual void requestClose(WindowHandle window) = 0;
    virtual void requestIconify(WindowHandle window) = 0;
    // True while a window manager shows the window in its normal state, the
    // only state in which an iconify request takes effect.
    virtual bool isShownNormally(WindowHandle window) = 0;
    virtual void beep() = 0;
};

} // namespace platform
