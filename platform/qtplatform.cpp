// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qtplatform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace platform {

// Implements the services Qt offers on every system: file and folder queries through QDir and
// QFileInfo, per-user and shared locations through QStandardPaths, and URL opening and locale
// formats. installedProgram decides from the canonical program folder, and helperFolder depends on
// it. Install folders set at build time are added only when their macros are defined. An empty
// folder given to the constructor stands for the running executable's folder, looked up again at
// each call.
QtPlatform::QtPlatform(QString programFolder) : m_programFolder(std::move(programFolder)) {}

QString QtPlatform::programFolder() const
{
    return m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
}

bool QtPlatform::ordinaryFileExists(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

QString QtPlatform::currentFolder() const
{
    return QDir::currentPath();
}

bool QtPlatform::setCurrentFolder(const QString& folder)
{
    return !folder.isEmpty() && QDir::setCurrent(folder);
}

bool QtPlatform::installedProgram() const
{
    // canonicalFilePath resolves links, so the comparison with the install folder below holds for
    // either spelling. It is empty when the folder does not exist, which counts as not installed.
    const QString dossier = QFileInfo(programFolder()).canonicalFilePath();
    if (dossier.isEmpty())
        return false;
#ifdef CALORVUE_INSTALL_BINDIR
    if (dossier == QFileInfo(QStringLiteral(CALORVUE_INSTALL_BINDIR)).canonicalFilePath())
        return true;
#endif
    return QFileInfo(QDir(dossier).filePath(QStringLiteral("Calorvue.installe"))).isFile();
}

QString QtPlatform::userConfigFolder() const
{
    // Windows keeps a program's settings in the roaming profile, %APPDATA%.
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
#endif
}

QString QtPlatform::userDataFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QStringList QtPlatform::dataFolders() const
{
    QStringList dossiers;
    for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dossiers.append(QDir(d).filePath(QStringLiteral("calorvue")));
#ifdef CALORVUE_INSTALL_DATADIR
    dossiers.append(QStringLiteral(CALORVUE_INSTALL_DATADIR));
#endif
    // The build-time data folder may equal one of the standard locations joined with "calorvue".
    // removeDuplicates keeps only its first place in the list.
    dossiers.removeDuplicates();
    return dossiers;
}

QString QtPlatform::helperFolder() const
{
#ifdef CALORVUE_INSTALL_HELPERDIR
    // Only an installed copy gets the build-time helper folder. A portable copy gets the empty
    // text, which means no helpers.
    if (installedProgram())
        return QStringLiteral(CALORVUE_INSTALL_HELPERDIR);
#endif
    return {};
}

bool QtPlatform::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QString QtPlatform::shortDateFormat() const
{
    return QLocale().dateFormat(QLocale::ShortFormat);
}

QChar QtPlatform::decimalSeparator() const
{
    // The separator comes as a string; its first character is the one used.
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}

} // namespace platform
