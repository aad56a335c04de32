// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// Starting a program from its folder: lookup, Wine for Windows programs, failures.
#include "platform/linux/launcher.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Returns false when the file cannot be opened or is written short, so callers can wrap it in
// QVERIFY. With executable set, it adds the owner and user execute bits to the permissions the
// file got on creation, so the shell scripts below can be run directly.
bool writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    // Closing flushes the content before the permissions change, so the whole script is on disk
    // before anything can run it.
    file.close();
    if (!executable)
        return true;
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// A file that cannot be read, or does not exist yet, reads as an empty string. This lets the QTRY
// polls below keep waiting instead of failing.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Resolves symbolic links and . or .. parts, so a path printed by pwd and one from QTemporaryDir
// compare equal. A path that does not exist gives an empty string.
QString canonical(const QString& path)
{
    return QDir(path).canonicalPath();
}

// The lowercase name every launcher test asks for; the files on disk sometimes differ from it in
// case.
const QString Program = QStringLiteral("heavy weather.exe");

// The start of a Windows program for the machine `machine` (0x014c for a
// 32-bit program, 0x8664 for a 64-bit one); a bare "MZ" for 0.
QByteArray windowsProgram(quint16 machine)
{
    // Machine 0 yields six bytes with the MZ signature and no PE header, so the file carries no
    // machine field at all.
    if (machine == 0)
        return QByteArrayLiteral("MZ\x90\0\3\0");
    QByteArray bytes(64, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // Offset 0x3c of the DOS header holds the position of the PE header. Its value, 64, points
    // just past the 64-byte DOS header, which is where the PE signature is appended next.
    bytes[0x3c] = 64;
    bytes += QByteArray("PE\0\0", 4);
    // The machine field follows the PE signature in little-endian order: for 0x8664 this appends
    // 0x64, then 0x86.
    bytes += char(machine & 0xff);
    bytes += char(machine >> 8);
    // Thirty-two zero bytes follow, so the file does not end right after the machine field.
    bytes += QByteArray(32, '\0');
    return bytes;
}

// Writes an executable shell script `wine` in `folder` running `body`.
QString fakeWine(const QString& folder, const QByteArray& body)
{
    // Returns an empty string when the script cannot be written, which callers check. The returned
    // path is what the test callbacks hand to launchProgram as Wine.
    const QString wine = QDir(folder).filePath(QStringLiteral("wine"));
    return writeFile(wine, "#!/bin/sh\n" + body, true) ? wine : QString();
}

// The common first lines of the commands expected in every message about a missing 32-bit Wine.
// Each message then appends its own apt-get install line.
const QString Install32 = QStringLiteral("dpkg --add-architecture i386\napt-get update\n");

// Text the fake Wine prints on standard error in some rows. The 64-bit row prints it too and still
// expects the generic refusal, so the hint alone does not decide the message.
const QByteArray DebianHint = "it looks like wine32 is missing, you should install it.\n"
                              "multiarch needs to be enabled first.  as root, please\n"
                              "execute \"dpkg --add-architecture i386 && apt-get update &&\n"
                              "apt-get install wine32:i386\"\n";

} // namespace

// launchProgram can change this process's current folder. init records the folder and cleanup
// restores it around every test function and data row.
class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findsTheFileIgnoringCase_data();
    void findsTheFileIgnoringCase();
    void runsAnExecutableInItsFolder();
    void startsANativeProgramOnX_data();
    void startsANativeProgramOnX();
    void runsAWindowsProgramThroughWineMinimised();
    void reportsWhatPreventsTheStart_data();
    void reportsWhatPreventsTheStart();
    void findsTheWinePrefix_data();
    void findsTheWinePrefix();
    void runsWineInThePrefixOfTheProgram_data();
    void runsWineInThePrefixOfTheProgram();
    void reportsWhyWineGaveUp_data();
    void reportsWhyWineGaveUp();

private:
    // The current folder as it was before each test, set by init. reportsWhatPreventsTheStart
    // compares against it when a start must fail without entering the program's folder.
    QString m_startFolder;
};

void TestLauncher::init()
{
    m_startFolder = QDir::currentPath();
}

void TestLauncher::cleanup()
{
    // cleanup runs after every test function, even a failed one, so a folder change made by
    // launchProgram never carries over into the next test.
    QDir::setCurrent(m_startFolder);
}

void TestLauncher::findsTheFileIgnoringCase_data()
{
    // Each row gives the files and folders to create and the name findFileIgnoringCase should
    // return; an empty name means no match.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("found");
    QTest::newRow("same spelling") << QStringList{Program} << QStringList{} << Program;
    QTest::newRow("other case") << QStringList{"Heavy Weather.EXE"} << QStringList{}
                                << "Heavy Weather.EXE";
    // Three names that differ only in case, with the exact spelling expected to win whatever order
    // the directory lists them in.
    QTest::newRow("same spelling preferred")
        << QStringList{"HEAVY WEATHER.EXE", Program, "Heavy Weather.exe"} << QStringList{}
        << Program;
    // A name that merely starts with the wanted one is not a match.
    QTest::newRow("only a longer name")
        << QStringList{"heavy weather.exe.bak"} << QStringList{} << "";
    // A directory with a matching name is expected to be skipped, leaving no result.
    QTest::newRow("a folder of that name")
        << QStringList{} << QStringList{"Heavy Weather.exe"} << "";
}

void TestLauncher::findsTheFileIgnoringCase()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QString, found);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    for (const QString& name : files)
        QVERIFY(writeFile(folder.filePath(name), "x"));
    for (const QString& name : folders)
        QVERIFY(folder.mkdir(name));

    const QString path = platform::findFileIgnoringCase(dir.path(), Program);
    // The lookup always uses Program's lowercase name. The expected result is the absolute path
    // built from the spelling actually on disk.
    QCOMPARE(path, found.isEmpty() ? QString() : folder.absoluteFilePath(found));
}

void TestLauncher::runsAnExecutableInItsFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file on disk differs in case from Program and is a shell script, not a Windows program.
    // It writes its working folder to lance.txt, which shows where the child process was started.
    QVERIFY(writeFile(QDir(dir.path()).filePath(QStringLiteral("Heavy Weather.EXE")),
                      "#!/bin/sh\npwd > lance.txt\n", true));
    bool wineAsked = false;
    const platform::LaunchResult result =
        platform::launchProgram(dir.path(), Program, [&](const QString&) {
            wineAsked = true;
            return QString();
        });

    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(!wineAsked);
    // The launch also moves this process into the program's folder, not only the child; cleanup
    // undoes this.
    QCOMPARE(canonical(QDir::currentPath()), canonical(dir.path()));
    const QString log = QDir(dir.path()).filePath(QStringLiteral("lance.txt"));
    // The child runs asynchronously, so the test polls for up to five seconds until pwd's line has
    // been written in full, ending with its newline.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(log).endsWith(QLatin1Char('\n')), 5000);
    QCOMPARE(canonical(readFile(log).trimmed()), canonical(dir.path()));
}

// On a Wayland desktop with XWayland, the station simulator must open its
// window on X, where its window is found, minimised and closed.
void TestLauncher::startsANativeProgramOnX_data()
{
    // Each row sets DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM, where an empty value means
    // unset, and gives the QT_QPA_PLATFORM the started program should see. Whenever DISPLAY is set
    // the program is expected to see xcb, even when wayland was asked for. Without DISPLAY the
    // variable is passed on untouched, and with no display at all it stays unset, so the script
    // prints qpa= with nothing after it.
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<QString>("platformSeen");
    QTest::newRow("Wayland desktop with XWayland")
        << QByteArray(":7") << QByteArray("wayland-0") << QByteArray() << "xcb";
    QTest::newRow("Wayland asked for, X reachable")
        << QByteArray(":7") << QByteArray("wayland-0") << QByteArray("wayland") << "xcb";
    QTest::newRow("X desktop") << QByteArray(":7") << QByteArray() << QByteArray() << "xcb";
    QTest::newRow("Wayland without X: left as it is")
        << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << "wayland";
    QTest::newRow("no display at all") << QByteArray() << QByteArray() << QByteArray() << "";
}

void TestLauncher::startsANativeProgramOnX()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QString, platformSeen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(QDir(dir.path()).filePath(Program),
                      "#!/bin/sh\necho \"qpa=$QT_QPA_PLATFORM\" > plateforme.txt\n", true));
    // These variables are process-wide and inherited by the child. Each one's previous state is
    // saved before the launch and restored right after it, before any check can return early.
    const QByteArray names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const QByteArray values[] = {display, waylandDisplay, qpaPlatform};
    QList<std::optional<QByteArray>> saved;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // std::optional tells a variable that was unset apart from one set to an empty string, so
        // restoring brings back exactly the state it had before.
        saved.append(qEnvironmentVariableIsSet(names[i].constData())
                         ? std::optional<QByteArray>(qgetenv(names[i].constData()))
                         : std::nullopt);
        if (values[i].isEmpty())
            qunsetenv(names[i].constData());
        else
            qputenv(names[i].constData(), values[i]);
    }
    const platform::LaunchResult result = platform::launchProgram(dir.path(), Program);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        if (saved[i])
            qputenv(names[i].constData(), *saved[i]);
        else
            qunsetenv(names[i].constData());
    }

    QVERIFY2(result.ok, qPrintable(result.message));
    const QString log = QDir(dir.path()).filePath(QStringLiteral("plateforme.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(readFile(log).endsWith(QLatin1Char('\n')), 5000);
    // trimmed drops the newline echo wrote. The row with no display expects just qpa=.
    QCOMPARE(readFile(log).trimmed(), QStringLiteral("qpa=") + platformSeen);
}

void TestLauncher::runsAWindowsProgramThroughWineMinimised()
{
    QTemporaryDir dir;
    QTemporaryDir tools;
    QVERIFY(dir.isValid() && tools.isValid());
    const QString program = QDir(dir.path()).filePath(Program);
    // Six bytes starting with MZ and with no PE header; the test expects such a file to be routed
    // to Wine.
    QVERIFY(writeFile(program, QByteArray("MZ\x90\0\3\0", 6)));
    const QString log = QDir(tools.path()).filePath(QStringLiteral("wine.txt"));
    const QString wine = QDir(tools.path()).filePath(QStringLiteral("wine"));
    // The fake wine writes its working folder, then each argument on its own line, then fin as an
    // end marker. Because every argument gets its own line, the program path keeps its space.
    QVERIFY(writeFile(wine,
                      "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; echo fin; } > '" +
                          log.toUtf8() + "'\n",
                      true));
    QStringList asked;
    const platform::LaunchResult result =
        platform::launchProgram(dir.path(), Program, [&](const QString& name) {
            asked << name;
            return wine;
        });

    QVERIFY2(result.ok, qPrintable(result.message));
    // The Wine lookup must be asked exactly once, and for the name wine.
    QCOMPARE(asked, QStringList{QStringLiteral("wine")});
    // Waiting for the fin line guarantees the whole log has been written before it is split.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(log).endsWith(QStringLiteral("fin\n")), 5000);
    QStringList lines = readFile(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The six lines are the working folder, start, /min, /unix, the program's absolute path and
    // fin. So Wine is expected to run from the program's folder as wine start /min /unix followed
    // by the path, and /min is the argument that asks for a minimised window.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(canonical(lines.takeFirst()), canonical(dir.path()));
    QCOMPARE(lines, (QStringList{"start", "/min", "/unix",
                                 QDir(dir.path()).absoluteFilePath(Program), "fin"}));
}

void TestLauncher::reportsWhatPreventsTheStart_data()
{
    // Columns are: the file content (empty means no file is written), whether to mark the file
    // executable, whether the folder exists, whether the failed launch should still leave the test
    // in that folder, and the expected message. In that message, %1 stands for the folder and %2
    // for the program's path.
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("folderBecomesCurrent");
    QTest::addColumn<QString>("message");
    // A missing folder is the only row where the current folder stays the start folder.
    QTest::newRow("missing folder")
        << "" << false << false << false << "Impossible d'ouvrir le dossier de Heavy Weather :\n%1";
    QTest::newRow("missing file")
        << "" << false << true << true
        << "Le programme « heavy weather.exe » est introuvable dans le dossier :\n%1";
    // A shell script without the execute bit. Its message names the full path (%2) rather than the
    // folder.
    QTest::newRow("not executable")
        << "#!/bin/sh\n"
        << false << true << true << "Le programme « heavy weather.exe » n'est pas exécutable :\n%2";
    // The two bytes MZ are too short for any PE header and get the plain advice to install wine.
    // The next row, with a 32-bit machine field, adds wine32 and the multiarch commands.
    QTest::newRow("Windows program without Wine")
        << "MZ" << false << true << true
        << "Wine est nécessaire pour lancer « heavy weather.exe », mais il n'est pas installé.\n\n"
           "Installez le paquet « wine », en tant qu'administrateur :\napt-get install wine";
    // Every byte of windowsProgram(0x014c) is below 0x80; its machine bytes are 0x4c and 0x01. So
    // fromLatin1 here and toUtf8 in the test give back the same bytes, whereas a 0x86 byte would
    // come back re-encoded.
    QTest::newRow("32-bit Windows program without Wine")
        << QString::fromLatin1(windowsProgram(0x014c)) << false << true << true
        << "Wine est nécessaire pour lancer « heavy weather.exe », mais il n'est pas installé.\n\n"
           "« heavy weather.exe » est un programme Windows 32 bits : installez les paquets "
           "« wine » et « wine32 », en tant qu'administrateur :\n" +
               Install32 + "apt-get install wine wine32";
    // The file is marked executable but is neither a script nor a binary, so the system cannot run
    // it. The expected message is the short one, with no path.
    QTest::newRow("executable the system cannot run")
        << "ni script ni programme" << true << true << true
        << "Impossible de lancer « heavy weather.exe ».";
}

void TestLauncher::reportsWhatPreventsTheStart()
{
    QFETCH(QString, content);
    QFETCH(bool, executable);
    QFETCH(bool, folderExists);
    QFETCH(bool, folderBecomesCurrent);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("Heavy Weather"));
    if (folderExists)
        QVERIFY(QDir().mkpath(folder));
    if (!content.isEmpty())
        QVERIFY(writeFile(QDir(folder).filePath(Program), content.toUtf8(), executable));

    // The lookup always reports no Wine, so every Windows-program row must fail on the missing
    // Wine.
    const platform::LaunchResult result =
        platform::launchProgram(folder, Program, [](const QString&) { return QString(); });

    QVERIFY(!result.ok);
    // found is built from the current folder after the attempt. In every row that uses %2, that
    // folder is the program's folder.
    const QString found = QDir::current().filePath(Program);
    QCOMPARE(result.message,
             message.replace(QStringLiteral("%1"), folder).replace(QStringLiteral("%2"), found));
    QCOMPARE(canonical(QDir::currentPath()),
             canonical(folderBecomesCurrent ? folder : m_startFolder));
}

void TestLauncher::findsTheWinePrefix_data()
{
    // Paths are relative to the tree built in the test. A prefix is recognised by a system.reg
    // file or a dosdevices folder next to drive_c, and the innermost prefix wins. A drive_c with
    // neither, the prefix folder itself, a name that only starts with drive_c, and a folder
    // outside every prefix all give no prefix.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("in a prefix") << "p/drive_c/Program Files/HW"
                                 << "p";
    QTest::newRow("its drive_c") << "p/drive_c"
                                 << "p";
    QTest::newRow("prefix known by dosdevices") << "d/drive_c/HW"
                                                << "d";
    QTest::newRow("prefix in a prefix") << "p/drive_c/users/q/drive_c/HW"
                                        << "p/drive_c/users/q";
    QTest::newRow("drive_c of no prefix") << "n/drive_c/HW"
                                          << "";
    QTest::newRow("a name longer than drive_c") << "p/drive_cx"
                                                << "";
    QTest::newRow("the prefix itself") << "p"
                                       << "";
    QTest::newRow("outside") << "ailleurs"
                             << "";
}

void TestLauncher::findsTheWinePrefix()
{
    QFETCH(QString, path);
    QFETCH(QString, prefix);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    // p/drive_cx is created so the near-miss row points at a folder that really exists.
    for (const char* folder :
         {"p/drive_c/Program Files/HW", "p/drive_cx", "d/dosdevices", "d/drive_c/HW",
          "p/drive_c/users/q/drive_c/HW", "n/drive_c/HW", "ailleurs"})
        QVERIFY(root.mkpath(QString::fromLatin1(folder)));
    QVERIFY(writeFile(root.filePath(QStringLiteral("p/system.reg")), "WINE REGISTRY"));
    // q's system.reg holds a single x and the nested row still expects q, so the file's content
    // plays no part here.
    QVERIFY(writeFile(root.filePath(QStringLiteral("p/drive_c/users/q/system.reg")), "x"));

    // The expected prefix is built by filePath without canonicalisation, so the result must come
    // back in the same form as the input path.
    QCOMPARE(platform::winePrefixOf(root.filePath(path)),
             prefix.isEmpty() ? QString() : root.filePath(prefix));
}

void TestLauncher::runsWineInThePrefixOfTheProgram_data()
{
    // An absolute expected prefix is the WINEPREFIX value set during the launch, which must be
    // passed on unchanged. A relative one is a prefix folder in the temporary tree that holds the
    // program, and it must take precedence over the environment.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("in a prefix") << "prefixe/drive_c/Program Files/HW"
                                 << "prefixe";
    QTest::newRow("outside any prefix") << "HW"
                                        << "/prefixe/de/l/environnement";
}

void TestLauncher::runsWineInThePrefixOfTheProgram()
{
    QFETCH(QString, folder);
    QFETCH(QString, prefix);
    QTemporaryDir dir;
    QTemporaryDir tools;
    QVERIFY(dir.isValid() && tools.isValid());
    const QDir root(dir.path());
    // prefixe/drive_c and prefixe/system.reg make prefixe a recognised prefix. In the outside row,
    // the program folder HW sits beside prefixe rather than inside it.
    QVERIFY(root.mkpath(folder) && root.mkpath(QStringLiteral("prefixe/drive_c")));
    QVERIFY(writeFile(root.filePath(QStringLiteral("prefixe/system.reg")), "WINE REGISTRY"));
    QVERIFY(writeFile(QDir(root.filePath(folder)).filePath(Program), windowsProgram(0x014c)));
    const QString log = QDir(tools.path()).filePath(QStringLiteral("wine.txt"));
    // The fake wine only records the WINEPREFIX it was started with.
    const QString wine = fakeWine(tools.path(), "echo \"$WINEPREFIX\" > '" + log.toUtf8() + "'\n");
    QVERIFY(!wine.isEmpty());
    // WINEPREFIX is removed right after the call. That is enough, because the child's environment
    // is fixed when it starts.
    qputenv("WINEPREFIX", "/prefixe/de/l/environnement");
    // owner becomes the parent of the Wine process. The final poll checks that the process object
    // is removed once Wine ends, while owner is still alive.
    QObject owner;
    const platform::LaunchResult result = platform::launchProgram(
        root.filePath(folder), Program, [&](const QString&) { return wine; }, &owner);
    qunsetenv("WINEPREFIX");

    QVERIFY2(result.ok, qPrintable(result.message));
    QTRY_VERIFY_WITH_TIMEOUT(readFile(log).endsWith(QLatin1Char('\n')), 5000);
    const QString seen = readFile(log).trimmed();
    // A leading slash tells the two rows apart. The environment path does not exist, so canonical
    // would turn both sides into empty strings; it is therefore compared as it is.
    if (prefix.startsWith(QLatin1Char('/')))
        QCOMPARE(seen, prefix);
    else
        QCOMPARE(canonical(seen), canonical(root.filePath(prefix)));
    QTRY_VERIFY_WITH_TIMEOUT(owner.findChildren<QProcess*>().isEmpty(), 5000);
}

void TestLauncher::reportsWhyWineGaveUp_data()
{
    // Each row gives the machine field for windowsProgram, the body of the fake wine, and the
    // single report expected through the callback after Wine exits. A 32-bit program refused with
    // Bad EXE format gets the wine32 advice, with or without the Debian hint first. Other refusals
    // quote the exit code and the lines from standard error, and a Wine killed by a signal gets
    // its own message.
    QTest::addColumn<int>("machine");
    QTest::addColumn<QByteArray>("wine");
    QTest::addColumn<QString>("message");
    const QString wine32 =
        QStringLiteral("Wine n'a pas pu lancer « heavy weather.exe » : c'est un programme "
                       "Windows 32 bits, et la partie 32 bits de Wine n'est pas installée.\n\n"
                       "Installez le paquet « wine32 », en tant qu'administrateur :\n") +
        Install32 + QStringLiteral("apt-get install wine32");
    const QByteArray refused = "echo 'Application could not be started, or no application "
                               "associated with the specified file.' >&2\n"
                               "echo 'ShellExecuteEx failed: Bad EXE format for "
                               "Z:\\\\hw\\\\heavy weather.exe.' >&2\nexit 1\n";
    QTest::newRow("32-bit program, Debian's Wine without wine32")
        << 0x014c << "printf '" + DebianHint + "' >&2\n" + refused << wine32;
    QTest::newRow("32-bit program, a Wine without 32-bit part") << 0x014c << refused << wine32;
    // The hint is present but the program is 64-bit, so the generic refusal is expected. Its
    // quoted error keeps the two lines after the hint and leaves out the hint itself.
    QTest::newRow("64-bit program refused")
        << 0x8664
        << "printf '" + DebianHint +
               "' >&2\necho 'Application could not be started, or no application associated "
               "with the specified file.' >&2\necho 'ShellExecuteEx failed: File not found.' "
               ">&2\nexit 1\n"
        << QStringLiteral("Wine a refusé de lancer « heavy weather.exe » (code de sortie 1).\n\n"
                          "Application could not be started, or no application associated with "
                          "the specified file.\nShellExecuteEx failed: File not found.");
    // The program is 32-bit, but standard error has no Bad EXE format line. The exit code 3 and
    // every error line are quoted instead of the wine32 advice.
    QTest::newRow("32-bit program refused for another cause")
        << 0x014c
        << QByteArray("echo 'wine: configuration in L\"/x\" has been updated.' >&2\n"
                      "echo 'wine: could not open working directory' >&2\nexit 3\n")
        << QStringLiteral("Wine a refusé de lancer « heavy weather.exe » (code de sortie 3).\n\n"
                          "wine: configuration in L\"/x\" has been updated.\n"
                          "wine: could not open working directory");
    // With nothing on standard error, the report ends after the exit code, with no blank line.
    QTest::newRow("refused without a word")
        << 0 << QByteArray("exit 5\n")
        << QStringLiteral("Wine a refusé de lancer « heavy weather.exe » (code de sortie 5).");
    // The script kills its own shell ($$) with SIGKILL, so Wine ends by a signal rather than with
    // an exit code.
    QTest::newRow("Wine killed")
        << 0x014c << QByteArray("kill -KILL $$\n")
        << QStringLiteral("Wine s'est arrêté brutalement en lançant « heavy weather.exe ».");
}

void TestLauncher::reportsWhyWineGaveUp()
{
    QFETCH(int, machine);
    QFETCH(QByteArray, wine);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QTemporaryDir tools;
    QVERIFY(dir.isValid() && tools.isValid());
    QVERIFY(writeFile(QDir(dir.path()).filePath(Program), windowsProgram(quint16(machine))));
    const QString script = fakeWine(tools.path(), wine);
    QVERIFY(!script.isEmpty());
    QStringList reports;
    QObject owner;
    // result.ok is expected even though the script fails, because the failure arrives later
    // through the last callback. That is why the test waits up to ten seconds for exactly one
    // report.
    const platform::LaunchResult result = platform::launchProgram(
        dir.path(), Program, [&](const QString&) { return script; }, &owner,
        [&](const QString& report) { reports.append(report); });

    QVERIFY2(result.ok, qPrintable(result.message));
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 10000);
    QCOMPARE(reports.first(), message);
    // As in the prefix test, the Wine process object must be gone once the report has been given.
    QTRY_VERIFY_WITH_TIMEOUT(owner.findChildren<QProcess*>().isEmpty(), 5000);
}

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
