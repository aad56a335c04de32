// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform {

// Identifies a top-level window of another program; 0 means "none". Wide
// enough for an X11 window id and for a Windows window handle.
using WindowHandle = quintptr;

// A drive of the installation dialog's drive list.
struct Drive
{
    QString name;      // what the user picks: "/", "c:", a mount point...
    QString root;      // the folder it stands for, with "/" separators
    QString label;     // shown in brackets after the name when not empty
    bool ready = true; // false for a drive with no medium (an empty card reader)
};

struct LaunchResult
{
    bool ok = false;
    QString message; // French, for the user, when !ok
};

// Everything the program asks of the operating system, behind one seam.
// One backend per system is chosen at build time; tests use the recording
// fake in platform/fake.
class Platform
{
public:
    virtual ~Platform() = default;

    // Files and folders.
    virtual QString programFolder() const = 0;
    // True for an existing regular file that is not hidden.
    virtual bool ordinaryFileExists(const QString& path) const = 0;
    virtual QString currentFolder() const = 0;
    virtual bool setCurrentFolder(const QString& folder) = 0;
    // The drives the installation dialog offers, in the order shown.
    virtual QList<Drive> drives() const = 0;

    // True for a copy that runs from where its package or setup installed it,
    // false for a portable one (a build folder, an unpacked archive).
    virtual bool installedProgram() const = 0;
    // The user's own folders for this program's settings and data; they may
    // not exist yet.
    virtual QString userConfigFolder() const = 0;
    virtual QString userDataFolder() const = 0;
    // Where an installed copy's shared data may lie, the first one first.
    virtual QStringList dataFolders() const = 0;
    // Where the helper programs installed with this one lie; empty when none are.
    virtual QString helperFolder() const = 0;
    // The copy of the data file `path` that holds the program's latest
    // writes: `path` itself, unless the system keeps them elsewhere for it.
    virtual QString dataFileToRead(const QString& path) const { return path; }
    // The existing file or folder `path` in a form that the system's 8-bit
    // file names keep whole (see fitsEightBitNames): `path` itself when it
    // fits, else its short name where the system gives one; empty when it
    // has none. Written with the separators of `path`.
    virtual QString storablePath(const QString& path) const;

    // Makes `folder` the current folder and starts the program file named
    // `fileName` in it (letter case ignored), its window minimised where the
    // system allows. Never throws; reports failures in French.
    virtual LaunchResult launchFromFolder(const QString& folder, const QString& fileName) = 0;
    // `handler` receives, from the event loop, the French message of a start
    // that launchFromFolder reported as under way and that failed afterwards
    // (a launcher that gives up once started). The last handler set counts.
    using LaunchFailureHandler = std::function<void(const QString& message)>;
    void setLaunchFailureHandler(LaunchFailureHandler handler);
    // Pushes the windows titled `windowTitle` of a program just started, those
    // of findProgramWindows(windowTitle, programFile), to the background,
    // without blocking.
    virtual void minimiseStartedProgram(const QString& windowTitle, const QString& programFile) = 0;
    // Queues a key sequence to the active window ("%{ }" is Alt+Space).
    virtual void sendKeys(const QString& keys) = 0;

    // Other programs' top-level windows whose title equals `title`, letter
    // case ignored.
    virtual QList<WindowHandle> findWindows(const QString& title) = 0;
    WindowHandle findWindow(const QString& title);
    // The program file run by the process that owns `window`, as the system
    // names it (a path, under Wine the program's Windows path); empty when it
    // cannot be known: no process recorded for the window, the process gone,
    // no right to look.
    virtual QString windowProgram(WindowHandle window);
    // The windows of findWindows(title) that belong to a process running a
    // program file named `programFile` (letter case ignored, in any folder),
    // and those whose process cannot be known: another program's window with
    // the same title is left out.
    QList<WindowHandle> findProgramWindows(const QString& title, const QString& programFile);
    // Asks a window to close as its close button would; does not wait.
    virtual void requestClose(WindowHandle window) = 0;
    virtual void requestIconify(WindowHandle window) = 0;

    // Desktop.
    virtual bool openUrl(const QUrl& url) = 0;
    virtual void beep() = 0;

    // Locale.
    virtual QString shortDateFormat() const = 0;
    virtual QChar decimalSeparator() const = 0;

protected:
    void reportLaunchFailure(const QString& message) const;

private:
    LaunchFailureHandler m_launchFailure;
};

// The backend of the system this program was built for.
std::unique_ptr<Platform> createPlatform();

// True when the last part of `path`, after its last "/" or "\\", is
// `fileName`, letter case ignored.
bool hasFileName(const QString& path, const QString& fileName);

// True when `text` comes back unchanged from this system's 8-bit encoding of
// file names (QFile::encodeName: UTF-8 on Linux, the ANSI code page on
// Windows), the one the configuration file is written in.
bool fitsEightBitNames(const QString& text);

// Folder and file name joined with this system's separator (plain concatenation).
QString joinPath(const QString& folder, const QString& name);

} // namespace platform
