#include "platform/linux/launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

bool isWindowsProgram(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

LaunchResult failure(const QString& message)
{
    return {false, message};
}

} // namespace

QString findProgramOnPath(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

QString findFileIgnoringCase(const QString& folder, const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    if (names.contains(fileName))
        return dir.absoluteFilePath(fileName);
    for (const QString& name : names) {
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(name);
    }
    return {};
}

LaunchResult launchProgram(const QString& folder, const QString& fileName,
                           const ProgramFinder& findProgram)
{
    if (folder.isEmpty() || !QDir::setCurrent(folder))
        return failure(
            QStringLiteral("Impossible d'ouvrir le dossier de Heavy Weather :\n%1").arg(folder));
    const QString here = QDir::currentPath();
    const QString path = findFileIgnoringCase(here, fileName);
    if (path.isEmpty())
        return failure(QStringLiteral("Le programme « %1 » est introuvable dans le dossier :\n%2")
                           .arg(fileName, folder));

    QString program = path;
    QStringList arguments;
    if (isWindowsProgram(path)) {
        program = findProgram(QStringLiteral("wine"));
        if (program.isEmpty())
            return failure(QStringLiteral("Wine est nécessaire pour lancer « %1 », mais il n'est "
                                          "pas installé.")
                               .arg(fileName));
        arguments = {QStringLiteral("start"), QStringLiteral("/min"), QStringLiteral("/unix"),
                     path};
    } else if (!QFileInfo(path).isExecutable()) {
        return failure(
            QStringLiteral("Le programme « %1 » n'est pas exécutable :\n%2").arg(fileName, path));
    }

    if (!QProcess::startDetached(program, arguments, here))
        return failure(QStringLiteral("Impossible de lancer « %1 ».").arg(fileName));
    return {true, {}};
}

} // namespace platform
