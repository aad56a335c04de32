// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fake/fakeplatform.h"

#include <QDir>

#include <algorithm>

namespace platform {

// The current folder starts as the test process's real working directory, so currentFolder() has a
// value before any setCurrentFolder.
FakePlatform::FakePlatform(QString programFolder)
    : programFolderPath(std::move(programFolder)), current(QDir::currentPath())
{
}

bool FakePlatform::setCurrentFolder(const QString& folder)
{
    // The request is recorded whether or not it succeeds.
    foldersSet.append(folder);
    if (setCurrentFolderSucceeds)
        current = folder;
    return setCurrentFolderSucceeds;
}

LaunchResult FakePlatform::launchFromFolder(const QString& folder, const QString& fileName)
{
    launches.append({folder, fileName});
    if (launchResult.ok)
        current = folder;
    return launchResult;
}

void FakePlatform::minimiseStartedProgram(const QString& windowTitle, const QString&)
{
    minimiseRequests.append(windowTitle);
}

void FakePlatform::sendKeys(const QString& keys)
{
    keysSent.append(keys);
}

QList<WindowHandle> FakePlatform::findWindows(const QString& title)
{
    QList<WindowHandle> found;
    for (const Window& w : std::as_const(windows)) {
        // Titles match whole and ignoring case, in the order the windows were added; several
        // windows may share a title.
        if (w.title.compare(title, Qt::CaseInsensitive) == 0)
            found.append(w.handle);
    }
    return found;
}

QString FakePlatform::windowProgram(WindowHandle handle)
{
    const Window* w = window(handle);
    return w ? w->program : QString();
}

void FakePlatform::requestClose(WindowHandle handle)
{
    // The request is recorded even for a handle that is no longer in windows.
    closeRequests.append(handle);
    const auto it = std::find_if(windows.begin(), windows.end(),
                                 [handle](const Window& w) { return w.handle == handle; });
    if (it == windows.end())
        return;
    ++it->closeRequests;
    // With closesAfter 2 the first request only counts and the second erases the window;
    // closesAfter 0 keeps it whatever the count.
    if (it->closesAfter > 0 && it->closeRequests >= it->closesAfter)
        windows.erase(it);
}

void FakePlatform::requestIconify(WindowHandle handle)
{
    iconifyRequests.append(handle);
    // Iconifying only sets the flag; the window can still be found by title.
    for (Window& w : windows) {
        if (w.handle == handle)
            w.iconified = true;
    }
}

bool FakePlatform::openUrl(const QUrl& url)
{
    urlsOpened.append(url);
    return openUrlSucceeds;
}

WindowHandle FakePlatform::addWindow(const QString& title, int closesAfter, const QString& program)
{
    // Handles count up from 0x1001, so none is 0 and none is reused after removeWindow.
    const WindowHandle handle = m_nextHandle++;
    windows.append({handle, title, closesAfter, 0, false, program});
    return handle;
}

void FakePlatform::removeWindow(WindowHandle handle)
{
    windows.removeIf([handle](const Window& w) { return w.handle == handle; });
}

const FakePlatform::Window* FakePlatform::window(WindowHandle handle) const
{
    // The pointer points into windows and becomes invalid on any later change to that list, such
    // as requestClose erasing a window.
    for (const Window& w : windows) {
        if (w.handle == handle)
            return &w;
    }
    return nullptr;
}

} // namespace platform
