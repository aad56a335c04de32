// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/windowsystem.h"

namespace platform {

// The window system of a session without a display: it sees no window and
// every request is ignored.
class DummyWindowSystem : public WindowSystem
{
public:
    QList<WindowHandle> findWindows(const QString& title) override;
    qint64 windowProcess(WindowHandle window) override;
    void requestClose(WindowHandle window) override;
    void requestIconify(WindowHandle window) override;
    bool isShownNormally(WindowHandle window) override;
    void beep() override;
};

} // namespace platform
