// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/qtplatform.h"

#include <QHash>
#include <QStringList>

namespace platform {

// Records everything asked of the system and plays other programs' windows
// from a list the test fills. Only ordinaryFileExists looks at the real file
// system; nothing is started, sent, opened or changed in this process.
class FakePlatform : public QtPlatform
{
public:
    struct Launch
    {
        QString folder;
        QString fileName;
    };

    struct Window
    {
        WindowHandle handle = 0;
        QString title;
        // Close requests after which the window closes; 0: it never does.
        int closesAfter = 1;
        int closeRequests = 0;
        bool iconified = false;
        // The program its process runs; empty: not known.
        QString program;
    };

    explicit FakePlatform(QString programFolder = {});

    QString programFolder() const override { return programFolderPath; }
    QString currentFolder() const override { return current; }
    // Records the folder; when setCurrentFolderSucceeds it also becomes current.
    bool setCurrentFolder(const QString& folder) override;
    QList<Drive> drives() const override { return driveList; }
    bool installedProgram() const override { return installed; }
    QString userConfigFolder() const override { return userConfigFolderPath; }
    QString userDataFolder() const override { return userDataFolderPath; }
    QStringList dataFolders() const override { return dataFolderList; }
    QString helperFolder() const override { return helperFolderPath; }

    // Records the launch and answers launchResult; a successful launch makes
    // the folder current.
    LaunchResult launchFromFolder(const QString& folder, const QString& fileName) override;
    // Plays a start that fails after launchFromFolder has returned.
    void failLaunchLater(const QString& message) { reportLaunchFailure(message); }
    // Records the title.
    void minimiseStartedProgram(const QString& windowTitle, const QString& programFile) override;
    void sendKeys(const QString& keys) override;

    QList<WindowHandle> findWindows(const QString& title) override;
    QString windowProgram(WindowHandle window) override;
    // Counts the request against the window; it leaves `windows` on the
    // request that reaches its closesAfter.
    void requestClose(WindowHandle window) override;
    void requestIconify(WindowHandle window) override;

    bool openUrl(const QUrl& url) override;
    void beep() override { ++beeps; }

    // The copy named in dataFileCopies, else `path` itself.
    QString dataFileToRead(const QString& path) const override
    {
        return dataFileCopies.value(path, path);
    }
    // The form given in storablePaths (empty: none), else the system's rule.
    QString storablePath(const QString& path) const override
    {
        return storablePaths.contains(path) ? storablePaths.value(path)
                                            : QtPlatform::storablePath(path);
    }

    QString shortDateFormat() const override { return dateFormat; }
    QChar decimalSeparator() const override { return separator; }

    // Adds a top-level window and returns its handle (never 0).
    WindowHandle addWindow(const QString& title, int closesAfter = 1, const QString& program = {});
    void removeWindow(WindowHandle window);
    const Window* window(WindowHandle handle) const;

    // Answers.
    QString programFolderPath;
    QString current;
    QList<Drive> driveList{{QStringLiteral("/"), QStringLiteral("/"), {}, true}};
    bool setCurrentFolderSucceeds = true;
    bool installed = false;
    QString userConfigFolderPath;
    QString userDataFolderPath;
    QStringList dataFolderList;
    QString helperFolderPath;
    LaunchResult launchResult{true, {}};
    bool openUrlSucceeds = true;
    QString dateFormat = QStringLiteral("dd/MM/yyyy");
    QChar separator = u',';
    QList<Window> windows;
    // Data file -> the copy the system keeps its program's writes in.
    QHash<QString, QString> dataFileCopies;
    // Path -> the form the configuration stores it in; empty for none.
    QHash<QString, QString> storablePaths;

    // Records.
    QList<Launch> launches;
    QStringList foldersSet;
    QStringList minimiseRequests;
    QStringList keysSent;
    QList<WindowHandle> closeRequests;
    QList<WindowHandle> iconifyRequests;
    QList<QUrl> urlsOpened;
    int beeps = 0;

private:
    WindowHandle m_nextHandle = 0x1001;
};

} // namespace platform
