// Starting a program from its folder: lookup, Wine for Windows programs, failures.
#include "platform/linux/launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    if (!executable)
        return true;
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString canonical(const QString& path)
{
    return QDir(path).canonicalPath();
}

const QString Program = QStringLiteral("heavy weather.exe");

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findsTheFileIgnoringCase_data();
    void findsTheFileIgnoringCase();
    void runsAnExecutableInItsFolder();
    void runsAWindowsProgramThroughWineMinimised();
    void reportsWhatPreventsTheStart_data();
    void reportsWhatPreventsTheStart();

private:
    QString m_startFolder;
};

void TestLauncher::init()
{
    m_startFolder = QDir::currentPath();
}

void TestLauncher::cleanup()
{
    QDir::setCurrent(m_startFolder);
}

void TestLauncher::findsTheFileIgnoringCase_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("found");
    QTest::newRow("same spelling") << QStringList{Program} << QStringList{} << Program;
    QTest::newRow("other case") << QStringList{"Heavy Weather.EXE"} << QStringList{}
                                << "Heavy Weather.EXE";
    QTest::newRow("same spelling preferred")
        << QStringList{"HEAVY WEATHER.EXE", Program, "Heavy Weather.exe"} << QStringList{}
        << Program;
    QTest::newRow("only a longer name")
        << QStringList{"heavy weather.exe.bak"} << QStringList{} << "";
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
    QCOMPARE(path, found.isEmpty() ? QString() : folder.absoluteFilePath(found));
}

void TestLauncher::runsAnExecutableInItsFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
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
    QCOMPARE(canonical(QDir::currentPath()), canonical(dir.path()));
    const QString log = QDir(dir.path()).filePath(QStringLiteral("lance.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(readFile(log).endsWith(QLatin1Char('\n')), 5000);
    QCOMPARE(canonical(readFile(log).trimmed()), canonical(dir.path()));
}

void TestLauncher::runsAWindowsProgramThroughWineMinimised()
{
    QTemporaryDir dir;
    QTemporaryDir tools;
    QVERIFY(dir.isValid() && tools.isValid());
    const QString program = QDir(dir.path()).filePath(Program);
    QVERIFY(writeFile(program, QByteArray("MZ\x90\0\3\0", 6)));
    const QString log = QDir(tools.path()).filePath(QStringLiteral("wine.txt"));
    const QString wine = QDir(tools.path()).filePath(QStringLiteral("wine"));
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
    QCOMPARE(asked, QStringList{QStringLiteral("wine")});
    QTRY_VERIFY_WITH_TIMEOUT(readFile(log).endsWith(QStringLiteral("fin\n")), 5000);
    QStringList lines = readFile(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(canonical(lines.takeFirst()), canonical(dir.path()));
    QCOMPARE(lines, (QStringList{"start", "/min", "/unix",
                                 QDir(dir.path()).absoluteFilePath(Program), "fin"}));
}

void TestLauncher::reportsWhatPreventsTheStart_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("folderBecomesCurrent");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder")
        << "" << false << false << false << "Impossible d'ouvrir le dossier de Heavy Weather :\n%1";
    QTest::newRow("missing file")
        << "" << false << true << true
        << "Le programme « heavy weather.exe » est introuvable dans le dossier :\n%1";
    QTest::newRow("not executable")
        << "#!/bin/sh\n"
        << false << true << true << "Le programme « heavy weather.exe » n'est pas exécutable :\n%2";
    QTest::newRow("Windows program without Wine")
        << "MZ" << false << true << true
        << "Wine est nécessaire pour lancer « heavy weather.exe », mais il n'est pas installé.";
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

    const platform::LaunchResult result =
        platform::launchProgram(folder, Program, [](const QString&) { return QString(); });

    QVERIFY(!result.ok);
    const QString found = QDir::current().filePath(Program);
    QCOMPARE(result.message,
             message.replace(QStringLiteral("%1"), folder).replace(QStringLiteral("%2"), found));
    QCOMPARE(canonical(QDir::currentPath()),
             canonical(folderBecomesCurrent ? folder : m_startFolder));
}

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
