// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/platform.h"

namespace platform {

// The services Qt provides the same way on every system: files and folders,
// the desktop's URL handler and the user's locale. Backends derive from it and
// add launching and other programs' windows.
class QtPlatform : public Platform
{
public:
    // An empty `programFolder` stands for the folder of the running program.
    explicit QtPlatform(QString programFolder = {});

    QString programFolder() const override;
    bool ordinaryFileExists(const QString& path) const override;
    QString currentFolder() const override;
    bool setCurrentFolder(const QString& folder) override;

    // Installed: a file "Calorvue.installe" laid beside the program by the
    // setup says so; on Linux, also running from the folder programs are
    // installed in (set at build time).
    bool installedProgram() const override;
    QString userConfigFolder() const override;
    QString userDataFolder() const override;
    QStringList dataFolders() const override;
    QString helperFolder() const override;

    bool openUrl(const QUrl& url) override;

    QString shortDateFormat() const override;
    QChar decimalSeparator() const override;

private:
    QString m_programFolder;
};

} // namespace platform
