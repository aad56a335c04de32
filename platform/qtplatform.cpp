#include "platform/qtplatform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace platform {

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
