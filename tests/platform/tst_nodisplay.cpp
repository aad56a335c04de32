// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// Without a reachable X display the platform still works: it finds no window
// and ignores the requests about windows.
#include "platform/platform.h"

#include <QTest>

class TestNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void windowRequestsAreHarmless_data();
    void windowRequestsAreHarmless();
};

void TestNoDisplay::cleanup()
{
    // Every row changes DISPLAY for the whole process, so it is removed after each test function
    // rather than left for the next one.
    qunsetenv("DISPLAY");
}

void TestNoDisplay::windowRequestsAreHarmless_data()
{
    // A null QByteArray means unset, while an empty one sets DISPLAY to an empty string. The other
    // two rows name a display with no server and a name that is not a display name.
    QTest::addColumn<QByteArray>("display");
    QTest::newRow("DISPLAY unset") << QByteArray();
    QTest::newRow("DISPLAY empty") << QByteArray("");
    QTest::newRow("no server on that display") << QByteArray(":987");
    QTest::newRow("malformed name") << QByteArray("pas un écran");
}

void TestNoDisplay::windowRequestsAreHarmless()
{
    QFETCH(QByteArray, display);
    // Testing isNull rather than isEmpty is what keeps the first two rows apart.
    if (display.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display);

    const std::unique_ptr<platform::Platform> system = platform::createPlatform();
    QVERIFY(system);
    QVERIFY(system->findWindows(QStringLiteral("heavy weather")).isEmpty());
    QVERIFY(system->findWindows(QString()).isEmpty());
    QCOMPARE(system->findWindow(QStringLiteral("heavy weather")), platform::WindowHandle(0));
    // A zero handle and a nonzero one both receive close and iconify requests, which must return
    // without effect.
    for (platform::WindowHandle window :
         {platform::WindowHandle(0), platform::WindowHandle(0x400001)}) {
        system->requestClose(window);
        system->requestIconify(window);
    }
    system->beep();
    system->sendKeys(QStringLiteral("%{ }"));
    system->minimiseStartedProgram(QStringLiteral("heavy weather"),
                                   QStringLiteral("heavy weather.exe"));
    // Searching again after all the requests checks that none of them produced a window.
    QVERIFY(system->findWindows(QStringLiteral("heavy weather")).isEmpty());
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
