#include "platform/platform.h"

#include <QDir>
#include <QFile>

namespace platform {

WindowHandle Platform::findWindow(const QString& title)
{
    const QList<WindowHandle> found = findWindows(title);
    return found.isEmpty() ? 0 : found.first();
}

QString Platform::storablePath(const QString& path) const
{
    return fitsEightBitNames(path) ? path : QString();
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

bool fitsEightBitNames(const QString& text)
{
    return QFile::decodeName(QFile::encodeName(text)) == text;
}

QString joinPath(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

} // namespace platform
