// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtEndian>

namespace platform {
namespace {

// Wine's report is a few lines; more is never read.
constexpr qint64 MaxReport = 64 * 1024;

// The word size of a Windows program; Unknown when the file cannot be read or its header is not
// understood.
enum class Bits { Unknown, Bits32, Bits64 };

// Only the two-byte DOS signature is checked, so any file starting with "MZ" counts as a Windows
// program. A file shorter than two bytes, or one that cannot be opened, does not.
bool isWindowsProgram(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

// The word size of a Windows program, from the machine of its PE header.
Bits windowsProgramBits(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Bits::Unknown;
    const QByteArray dosHeader = file.read(64);
    if (dosHeader.size() < 64)
        return Bits::Unknown;
    // Offset 0x3c of the DOS header holds, little-endian, the file offset of the PE header.
    const quint32 peOffset = qFromLittleEndian<quint32>(dosHeader.constData() + 0x3c);
    if (!file.seek(peOffset))
        return Bits::Unknown;
    const QByteArray peHeader = file.read(6);
    // The PE signature is four bytes, and the two bytes after it are the machine field. A seek
    // past the end of the file gives a short read here, and so Unknown.
    if (peHeader.size() < 6 || !peHeader.startsWith(QByteArray("PE\0\0", 4)))
        return Bits::Unknown;
    switch (qFromLittleEndian<quint16>(peHeader.constData() + 4)) {
    case 0x014c: // i386
        return Bits::Bits32;
    case 0x8664: // x86-64
    case 0xaa64: // ARM64
        return Bits::Bits64;
    default:
        return Bits::Unknown;
    }
}

LaunchResult failure(const QString& message)
{
    return {false, message};
}

// Commands that enable 32-bit packages. Each ends in a newline, so the install command appended
// after them starts a line of its own.
const QString Install32 = QStringLiteral("dpkg --add-architecture i386\napt-get update\n");

QString wineMissing(const QString& fileName, Bits bits)
{
    const QString message =
        QStringLiteral("Wine est nécessaire pour lancer « %1 », mais il n'est pas installé.\n\n")
            .arg(fileName);
    // Only a program found to be 32-bit gets wine32 in its advice. A 64-bit or Unknown program is
    // pointed to the plain wine package.
    if (bits == Bits::Bits32)
        return message +
               QStringLiteral("« %1 » est un programme Windows 32 bits : installez les paquets "
                              "« wine » et « wine32 », en tant qu'administrateur :\n%2"
                              "apt-get install wine wine32")
                   .arg(fileName, Install32);
    return message + QStringLiteral("Installez le paquet « wine », en tant qu'administrateur :\n"
                                    "apt-get install wine");
}

// Wine's report without the advice of its start script, last lines first kept.
QString wineReport(const QString& errors)
{
    QStringList kept;
    // Lines mentioning wine32, multiarch or dpkg --add-architecture, and lines starting with
    // apt-get, are dropped, since the French message gives its own install advice.
    const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.contains(QLatin1String("wine32")) ||
            text.contains(QLatin1String("multiarch")) ||
            text.contains(QLatin1String("dpkg --add-architecture")) ||
            text.startsWith(QLatin1String("apt-get")))
            continue;
        kept.append(text);
    }
    return kept.mid(std::max<qsizetype>(0, kept.size() - 3)).join(QLatin1Char('\n'));
}

QString wineRefusal(const QString& fileName, Bits bits, int exitCode, QProcess::ExitStatus status,
                    const QString& errors)
{
    // When wine start itself crashed, its exit code and report are left out of the message.
    if (status != QProcess::NormalExit)
        return QStringLiteral("Wine s'est arrêté brutalement en lançant « %1 ».").arg(fileName);
    // These three signs of a missing 32-bit Wine count only for a program found to be 32-bit, so a
    // 64-bit or Unknown program never gets wine32 advice.
    const bool wine32Missing =
        errors.contains(QLatin1String("wine32 is missing")) ||
        errors.contains(QLatin1String("Bad EXE format"), Qt::CaseInsensitive) ||
        errors.contains(QLatin1String("c0000135"));
    if (bits == Bits::Bits32 && wine32Missing)
        return QStringLiteral("Wine n'a pas pu lancer « %1 » : c'est un programme Windows 32 bits, "
                              "et la partie 32 bits de Wine n'est pas installée.\n\n"
                              "Installez le paquet « wine32 », en tant qu'administrateur :\n%2"
                              "apt-get install wine32")
            .arg(fileName, Install32);
    QString message = QStringLiteral("Wine a refusé de lancer « %1 » (code de sortie %2).")
                          .arg(fileName)
                          .arg(exitCode);
    const QString report = wineReport(errors);
    if (!report.isEmpty())
        message += QStringLiteral("\n\n") + report;
    return message;
}

// Starts "wine start /min /unix <path>" and watches it end: a failure is
// described to `lateFailure`.
LaunchResult startThroughWine(const QString& wine, const QString& path, const QString& fileName,
                              const QString& folder, QObject* owner, const LateFailure& lateFailure)
{
    const Bits bits = windowsProgramBits(path);
    // Without an owner the process is parented to the application, so it outlives this call and
    // can still be watched. The temporary file is its child and is destroyed with it.
    auto* process = new QProcess(owner ? owner : QCoreApplication::instance());
    auto* errors = new QTemporaryFile(process);
    if (!errors->open()) {
        delete process;
        return failure(QStringLiteral("Impossible de lancer « %1 » par Wine : aucun fichier "
                                      "temporaire ne peut être créé.")
                           .arg(fileName));
    }
    // Only the file's name is used from here on: the file is closed so Wine can write to it, and
    // the watch reopens it once wine ends.
    errors->close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // WINEPREFIX is set only when the program lies inside a recognised prefix; otherwise the
    // inherited environment is kept unchanged.
    const QString prefix = winePrefixOf(path);
    if (!prefix.isEmpty())
        environment.insert(QStringLiteral("WINEPREFIX"), prefix);
    process->setProcessEnvironment(environment);
    process->setProgram(wine);
    // /min starts the program minimised, and /unix makes Wine take the last argument as a Unix
    // path.
    process->setArguments(
        {QStringLiteral("start"), QStringLiteral("/min"), QStringLiteral("/unix"), path});
    process->setWorkingDirectory(folder);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // A file, not a pipe: the programs Wine starts inherit it and may outlive this watch.
    process->setStandardErrorFile(errors->fileName());

    // The owner, when given, is the connection's context. Destroying it disconnects the lambda, so
    // lateFailure is never called once the owner is gone.
    QObject::connect(
        process, &QProcess::finished, owner ? owner : process,
        [process, errors, fileName, bits, lateFailure](int exitCode, QProcess::ExitStatus status) {
            // The process is deleted later rather than at once, because it is still emitting
            // finished.
            process->deleteLater();
            // Only a crash or a nonzero exit of wine start reads the report and calls lateFailure.
            if (status == QProcess::NormalExit && exitCode == 0)
                return;
            QString report;
            if (errors->open())
                report = QString::fromLocal8Bit(errors->read(MaxReport));
            if (lateFailure)
                lateFailure(wineRefusal(fileName, bits, exitCode, status, report));
        });
    process->start();
    // waitForStarted blocks until the wine binary has started or failed to. On failure the process
    // and its temporary file are deleted together, taking the finished connection with them.
    if (!process->waitForStarted()) {
        const QString reason = process->errorString();
        delete process;
        return failure(QStringLiteral("Impossible de lancer Wine (%1) :\n%2").arg(wine, reason));
    }
    return {true, {}};
}

} // namespace

QProcessEnvironment nativeProgramEnvironment(QProcessEnvironment environment)
{
    // Only a non-empty DISPLAY selects xcb; without one, the environment is returned unchanged.
    if (!environment.value(QStringLiteral("DISPLAY")).isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

QString findProgramOnPath(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

QString findFileIgnoringCase(const QString& folder, const QString& fileName)
{
    // An empty name matches nothing, rather than the folder itself.
    if (fileName.isEmpty())
        return {};
    const QDir dir(folder);
    // Hidden files are listed too. The list is sorted by name, so among several case-insensitive
    // matches the first in that order is returned.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // An exact match wins over a case-insensitive one. With Setup.exe and setup.exe both present,
    // asking for setup.exe returns setup.exe.
    if (names.contains(fileName))
        return dir.absoluteFilePath(fileName);
    for (const QString& name : names) {
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(name);
    }
    return {};
}

QString winePrefixOf(const QString& path)
{
    // The path is made absolute and cleaned first, so relative paths and ".." parts still lead to
    // their prefix.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    static const QString Drive = QStringLiteral("/drive_c");
    // Occurrences are tried from the last one backwards, so the innermost drive_c wins. An
    // occurrence at index 0 is never tried, since it would leave an empty prefix.
    for (qsizetype at = clean.lastIndexOf(Drive); at > 0; at = clean.lastIndexOf(Drive, at - 1)) {
        const qsizetype end = at + Drive.size();
        // The match must be a whole path component: /x/drive_cd/a.exe is skipped, while /x/drive_c
        // and /x/drive_c/... are kept.
        if (end < clean.size() && clean.at(end) != QLatin1Char('/'))
            continue;
        const QString prefix = clean.left(at);
        const QDir dir(prefix);
        // For /home/u/.wine/drive_c/Prog/a.exe, /home/u/.wine is returned when it holds system.reg
        // or a dosdevices folder; otherwise an outer drive_c is tried.
        if (QFileInfo(dir.filePath(QStringLiteral("system.reg"))).isFile() ||
            QFileInfo(dir.filePath(QStringLiteral("dosdevices"))).isDir())
            return prefix;
    }
    return {};
}

LaunchResult launchProgram(const QString& folder, const QString& fileName,
                           const ProgramFinder& findProgram, QObject* owner,
                           const LateFailure& lateFailure)
{
    // Changing the current folder affects the whole process. The folder is then read back as
    // `here`, an absolute path used both for the search and as the working folder.
    if (folder.isEmpty() || !QDir::setCurrent(folder))
        return failure(
            QStringLiteral("Impossible d'ouvrir le dossier de Heavy Weather :\n%1").arg(folder));
    const QString here = QDir::currentPath();
    const QString path = findFileIgnoringCase(here, fileName);
    if (path.isEmpty())
        return failure(QStringLiteral("Le programme « %1 » est introuvable dans le dossier :\n%2")
                           .arg(fileName, folder));

    if (isWindowsProgram(path)) {
        const QString wine = findProgram(QStringLiteral("wine"));
        if (wine.isEmpty())
            return failure(wineMissing(fileName, windowsProgramBits(path)));
        return startThroughWine(wine, path, fileName, here, owner, lateFailure);
    }
    // This check comes after the Windows test, so a Windows program does not need the executable
    // bit.
    if (!QFileInfo(path).isExecutable())
        return failure(
            QStringLiteral("Le programme « %1 » n'est pas exécutable :\n%2").arg(fileName, path));
    // startDetached does not tie the started program to this QProcess, so the local object can go
    // out of scope while the program keeps running.
    QProcess process;
    process.setProgram(path);
    process.setWorkingDirectory(here);
    process.setProcessEnvironment(
        nativeProgramEnvironment(QProcessEnvironment::systemEnvironment()));
    if (!process.startDetached())
        return failure(QStringLiteral("Impossible de lancer « %1 ».").arg(fileName));
    return {true, {}};
}

} // namespace platform
