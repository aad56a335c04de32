// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/platform.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace platform {

// Gives the Platform base class the parts every backend shares, built on the backend's own
// overrides. findWindow and findProgramWindows filter what findWindows returns, and storablePath
// keeps a path only when fitsEightBitNames holds. The launch-failure handler is stored here, and
// backends call it through reportLaunchFailure.
WindowHandle Platform::findWindow(const QString& title)
{
    const QList<WindowHandle> found = findWindows(title);
    return found.isEmpty() ? 0 : found.first();
}

QString Platform::windowProgram(WindowHandle)
{
    return {};
}

QList<WindowHandle> Platform::findProgramWindows(const QString& title, const QString& programFile)
{
    QList<WindowHandle> found = findWindows(title);
    // A window is dropped only when its program is known and has another file name. An empty
    // windowProgram, which the base version always gives, keeps the window.
    found.removeIf([&](WindowHandle window) {
        const QString program = windowProgram(window);
        return !program.isEmpty() && !hasFileName(program, programFile);
    });
    return found;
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

bool hasFileName(const QString& path, const QString& fileName)
{
    // lastIndexOf gives -1 when neither separator appears, so cut + 1 is 0 and the whole path is
    // compared. For "C:\jeux\X.EXE" against "x.exe", cut is 7 and "X.EXE" matches.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return QStringView(path).mid(cut + 1).compare(fileName, Qt::CaseInsensitive) == 0;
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
