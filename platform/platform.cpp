// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/platform.h"

#include <QDir>

namespace platform {

WindowHandle Platform::findWindow(const QString& title)
{
    const QList<WindowHandle> found = findWindows(title);
    return found.isEmpty() ? 0 : found.first();
}

void Platform::setLaunchFailureHandler(LaunchFailureHandler handler)
{
    m_launchFailure = std::move(handler);
}

void Platform::reportLaunchFailure(const QString& message) const
{
    if (m_launchFailure)
        m_launchFailure(message);
}

QString joinPath(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

} // namespace platform
