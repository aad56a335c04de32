// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dummy/dummywindowsystem.h"

namespace platform {

QList<WindowHandle> DummyWindowSystem::findWindows(const QString&)
{
    // Sees no window, so a search by title finds nothing to close or iconify.
    return {};
}

qint64 DummyWindowSystem::windowProcess(WindowHandle)
{
    return 0;
}

void DummyWindowSystem::requestClose(WindowHandle) {}

void DummyWindowSystem::requestIconify(WindowHandle) {}

bool DummyWindowSystem::isShownNormally(WindowHandle)
{
    // False for every handle, since no window is shown.
    return false;
}

void DummyWindowSystem::beep() {}

} // namespace platform
