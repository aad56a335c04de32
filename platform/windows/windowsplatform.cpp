#include "platform/windows/windowsplatform.h"

#include <QDir>
#include <QProcess>

namespace platform {

WindowsPlatform::WindowsPlatform(QString programFolder) : QtPlatform(std::move(programFolder)) {}

LaunchResult WindowsPlatform::launchFromFolder(const QString& folder, const QString& fileName)
{
    if (!setCurrentFolder(folder))
        return {false, QStringLiteral("Le dossier %1 est introuvable.")
                           .arg(QDir::toNativeSeparators(folder))};
    const QString program = QDir(folder).filePath(fileName);
    if (!QProcess::startDetached(program, {}, folder))
        return {false, QStringLiteral("Impossible de lancer %1.")
                           .arg(QDir::toNativeSeparators(program))};
    return {true, {}};
}

void WindowsPlatform::minimiseStartedProgram(const QString&) {}

void WindowsPlatform::sendKeys(const QString&) {}

QList<WindowHandle> WindowsPlatform::findWindows(const QString&)
{
    return {};
}

void WindowsPlatform::requestClose(WindowHandle) {}

void WindowsPlatform::requestIconify(WindowHandle) {}

void WindowsPlatform::beep() {}

std::unique_ptr<Platform> createPlatform()
{
    return std::make_unique<WindowsPlatform>();
}

} // namespace platform
