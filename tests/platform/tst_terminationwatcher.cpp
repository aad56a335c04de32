// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The system's requests to end the program: signals sent to this process on
// Linux, the end of the session on Windows.
#include "platform/terminationwatcher.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <csignal>

#ifdef Q_OS_WIN
#include <QGuiApplication>
#include <QWindow>

#include <windows.h>
#endif

namespace {

// Written from a signal handler, hence volatile sig_atomic_t; marked maybe_unused because the only
// test that uses it is not built on Windows.
[[maybe_unused]] volatile std::sig_atomic_t previousHandlerCalls = 0;

// Installed for SIGTERM in theFormerHandlingComesBack before any watcher exists, to show that the
// watcher's handling replaces it and then gives it back.
[[maybe_unused]] void previousHandler(int)
{
    // Written as an assignment because incrementing a volatile with ++ is deprecated since C++20.
    previousHandlerCalls = previousHandlerCalls + 1;
}

} // namespace

class TestTerminationWatcher : public QObject
{
    Q_OBJECT

private slots:
#ifdef Q_OS_WIN
    void theEndOfTheSessionReachesTheHandler();
#else
    void eachSignalReachesTheHandlerFromTheEventLoop_data();
    void eachSignalReachesTheHandlerFromTheEventLoop();
    void aSignalDuringTheHandlerIsHandedOverAfterwards();
    void oneWatcherAtATime();
    void theFormerHandlingComesBack();
#endif
};

#ifdef Q_OS_WIN
// Windows asks each top-level window whether the session may end, then says
// that it ends: only the latter ends the program, before its answer.
void TestTerminationWatcher::theEndOfTheSessionReachesTheHandler()
{
    int calls = 0;
    platform::TerminationWatcher watcher([&] { ++calls; });
    // True means this watcher is the active one and has taken over the session messages.
    QVERIFY(watcher.isWatching());
    // A top-level window of this test, to which the session messages are sent directly with
    // SendMessageW as Windows would send them.
    QWindow window;
    window.create();
    const HWND hwnd = reinterpret_cast<HWND>(window.winId());

    // A nonzero reply lets the session end; the question alone must not run the handler.
    QVERIFY(SendMessageW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != 0);
    QCOMPARE(calls, 0);
    // A FALSE wParam means the session is not ending after all, so the handler still must not run.
    SendMessageW(hwnd, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    QCOMPARE(calls, 0);
    // With TRUE the handler runs once, and before SendMessageW returns, since the count is checked
    // right after.
    SendMessageW(hwnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    QCOMPARE(calls, 1);
}
#else

void TestTerminationWatcher::eachSignalReachesTheHandlerFromTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    // The three signals a watcher handles on systems other than Windows.
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestTerminationWatcher::eachSignalReachesTheHandlerFromTheEventLoop()
{
    QFETCH(int, signalNumber);
    int calls = 0;
    // Starts true and stays true only if every call runs on the main thread.
    bool inEventLoop = true;
    platform::TerminationWatcher watcher([&] {
        ++calls;
        inEventLoop =
            inEventLoop && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    QVERIFY(watcher.isWatching());

    QCOMPARE(std::raise(signalNumber), 0);
    // No call yet right after raise: the handler is not run inside the signal handler but later,
    // from the event loop that QTRY_COMPARE spins.
    QCOMPARE(calls, 0);
    QTRY_COMPARE(calls, 1);
    QVERIFY(inEventLoop);

    // Both signals arrive before the event loop runs again, yet each must give its own call, for
    // three in all; pending requests are not merged.
    std::raise(signalNumber);
    std::raise(SIGTERM);
    QTRY_COMPARE(calls, 3);
}

// The handler closes the program in an event loop of its own; a second request
// meanwhile neither crashes nor is lost.
void TestTerminationWatcher::aSignalDuringTheHandlerIsHandedOverAfterwards()
{
    int calls = 0;
    int depth = 0;
    int deepest = 0;
    platform::TerminationWatcher watcher([&] {
        ++calls;
        ++depth;
        deepest = std::max(deepest, depth);
        // Only the first call raises SIGTERM again and then runs a nested event loop for 200 ms,
        // during which the second request can be delivered.
        if (calls == 1) {
            std::raise(SIGTERM);
            QEventLoop closing;
            QTimer::singleShot(200, &closing, &QEventLoop::quit);
            closing.exec();
        }
        --depth;
    });
    std::raise(SIGTERM);
    // The second request is not lost: two calls in all.
    QTRY_COMPARE(calls, 2);
    QCOMPARE(depth, 0);
    // Depth back at 0 shows both calls returned; allowing up to 2 accepts the second call either
    // inside the first one's nested loop or after it.
    QVERIFY(deepest <= 2);
}

void TestTerminationWatcher::oneWatcherAtATime()
{
    int first = 0;
    int second = 0;
    platform::TerminationWatcher watcher([&] { ++first; });
    {
        platform::TerminationWatcher other([&] { ++second; });
        // A second watcher made while one is active does not watch, and its destruction at the end
        // of this block must not stop the first.
        QVERIFY(!other.isWatching());
    }
    QVERIFY(watcher.isWatching());
    // SIGHUP reaches only the first watcher's handler.
    std::raise(SIGHUP);
    QTRY_COMPARE(first, 1);
    QCOMPARE(second, 0);
}

void TestTerminationWatcher::theFormerHandlingComesBack()
{
    // Installs previousHandler for SIGTERM with an empty mask and no flags, saving the former
    // disposition so it can be restored at the end.
    struct sigaction action = {};
    action.sa_handler = previousHandler;
    sigemptyset(&action.sa_mask);
    struct sigaction original = {};
    QCOMPARE(sigaction(SIGTERM, &action, &original), 0);
    int calls = 0;
    {
        platform::TerminationWatcher watcher([&] { ++calls; });
        std::raise(SIGTERM);
        QTRY_COMPARE(calls, 1);
        // While the watcher exists, previousHandler is not called: the watcher replaces it rather
        // than chaining to it.
        QCOMPARE(int(previousHandlerCalls), 0);
    }
    std::raise(SIGTERM);
    // raise returns after a plain handler has run, so the restored previousHandler is checked at
    // once without waiting.
    QCOMPARE(int(previousHandlerCalls), 1);
    // Gives any queued delivery its chance; calls staying at 1 shows the destroyed watcher's
    // handler is not reached.
    QCoreApplication::processEvents();
    QCOMPARE(calls, 1);
    // Restores the disposition saved at the start.
    sigaction(SIGTERM, &original, nullptr);

    // A new watcher watches again.
    platform::TerminationWatcher again([&] { ++calls; });
    // Once the former watcher is gone, a new one can become the active watcher again.
    QVERIFY(again.isWatching());
    std::raise(SIGINT);
    QTRY_COMPARE(calls, 2);
}

#endif

#ifdef Q_OS_WIN
// QTEST_MAIN provides the GUI application that the QWindow in the Windows test needs; elsewhere a
// core application is enough.
QTEST_MAIN(TestTerminationWatcher)
#else
QTEST_GUILESS_MAIN(TestTerminationWatcher)
#endif
#include "tst_terminationwatcher.moc"
