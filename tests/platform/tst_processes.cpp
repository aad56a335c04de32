// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The program a process runs, from its command line.
#include "platform/linux/processes.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestProcesses : public QObject
{
    Q_OBJECT

private slots:
    void programFromTheCommandLine_data();
    void programFromTheCommandLine();
    void thisProcess();
    void hasFileName_data();
    void hasFileName();
};

void TestProcesses::programFromTheCommandLine_data()
{
    // Each row is the content of a cmdline file, whose arguments are separated by NUL bytes. The
    // program is the first argument, read as UTF-8, and an empty file gives no program. The
    // explicit sizes keep the bytes after the first NUL, where the plain const char* constructor
    // would stop.
    QTest::addColumn<QByteArray>("commandLine");
    QTest::addColumn<QString>("program");
    QTest::newRow("native program")
        << QByteArray("/opt/station/heavy weather.exe\0--period\0200\0", 37)
        << "/opt/station/heavy weather.exe";
    // Wine writes the program's Windows path over its own command line.
    QTest::newRow("Windows program under Wine")
        << QByteArray("C:\\Program Files\\Heavy Weather\\heavy weather.exe\0\0\0\0", 52)
        << "C:\\Program Files\\Heavy Weather\\heavy weather.exe";
    QTest::newRow("file manager on a folder")
        << QByteArray("/usr/bin/nautilus\0/home/u/Heavy Weather\0", 40) << "/usr/bin/nautilus";
    QTest::newRow("UTF-8 path") << QByteArray("/home/é/heavy weather.exe")
                                << "/home/é/heavy weather.exe";
    QTest::newRow("ended process: empty command line") << QByteArray() << QString();
}

void TestProcesses::programFromTheCommandLine()
{
    QFETCH(QByteArray, commandLine);
    QFETCH(QString, program);
    // A fake proc tree holding only process 4242 is passed as the root, so the lookup reads it
    // instead of the system's.
    QTemporaryDir proc;
    QVERIFY(QDir(proc.path()).mkdir(QStringLiteral("4242")));
    QFile file(proc.filePath(QStringLiteral("4242/cmdline")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(commandLine);
    file.close();

    QCOMPARE(platform::processProgram(4242, proc.path()), program);
    // A pid with no folder and pid 0 both give an empty string.
    QCOMPARE(platform::processProgram(4243, proc.path()), QString());
    QCOMPARE(platform::processProgram(0, proc.path()), QString());
}

void TestProcesses::thisProcess()
{
    // With the default root, this test process's own entry is read, and its program must carry the
    // test binary's file name.
    const QString program = platform::processProgram(QCoreApplication::applicationPid());
    QVERIFY2(platform::hasFileName(program, QStringLiteral("tst_processes")), qPrintable(program));
}

void TestProcesses::hasFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("named");
    QTest::newRow("bare name") << "heavy weather.exe" << true;
    QTest::newRow("other case") << "/opt/HW/Heavy Weather.EXE" << true;
    QTest::newRow("Windows path") << "C:\\Program Files\\HW\\heavy weather.exe" << true;
    QTest::newRow("both separators") << "Z:\\tmp/station\\heavy weather.exe" << true;
    QTest::newRow("folder of that name") << "/srv/heavy weather.exe/nautilus" << false;
    QTest::newRow("longer name") << "C:\\HW\\heavy weather.exe.bak" << false;
    QTest::newRow("shorter name") << "/opt/weather.exe" << false;
    QTest::newRow("empty") << "" << false;
}

void TestProcesses::hasFileName()
{
    QFETCH(QString, path);
    QFETCH(bool, named);
    QCOMPARE(platform::hasFileName(path, QStringLiteral("heavy weather.exe")), named);
}

QTEST_GUILESS_MAIN(TestProcesses)
#include "tst_processes.moc"
