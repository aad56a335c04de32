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

    // Installed: the program runs from the folder programs are installed in
    // (set at build time), or a file "Calorvue.installe" laid beside it by
    // the setup says so.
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
