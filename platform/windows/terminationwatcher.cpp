// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/terminationwatcher.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QObject>

#include <mutex>

#include <windows.h>

namespace platform {
namespace {

// The end of the session: WM_ENDSESSION reaches each top-level window; the
// handler runs before the message is answered, since the session may end
// the program as soon as it is.
class SessionEndFilter : public QAbstractNativeEventFilter
{
public:
    explicit SessionEndFilter(std::function<void()>& handler) : m_handler(handler) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam != FALSE)
            m_handler();
        return false;
    }

private:
    std::function<void()>& m_handler;
};

// Shared with the console's handler, which Windows runs on a thread of its own.
std::mutex watcherLock;
QObject* watcherContext = nullptr;
std::function<void()>* watcherHandler = nullptr;
// Set once the program has ended its event loop, or its watcher is gone.
HANDLE programEnded = nullptr;

BOOL WINAPI onConsoleEvent(DWORD event)
{
    {
        const std::lock_guard lock(watcherLock);
        if (!watcherContext)
            return FALSE;
        std::function<void()>* handler = watcherHandler;
        QMetaObject::invokeMethod(
            watcherContext, [handler] { (*handler)(); }, Qt::QueuedConnection);
    }
    // Ctrl+C and Ctrl+Break leave the process alive; a console closed, a
    // logoff or a shutdown end it as soon as this returns: the program's own
    // end is awaited (the system itself bounds the wait).
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        WaitForSingleObject(programEnded, INFINITE);
    return TRUE;
}

} // namespace

struct TerminationWatcher::Private
{
    std::function<void()> handler;
    QObject context;
    std::unique_ptr<SessionEndFilter> filter;
    bool watching = false;
};

TerminationWatcher::TerminationWatcher(std::function<void()> handler)
    : d(std::make_unique<Private>())
{
    d->handler = std::move(handler);
    {
        const std::lock_guard lock(watcherLock);
        if (watcherContext)
            return;
        if (!programEnded)
            programEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!programEnded)
            return;
        ResetEvent(programEnded);
        watcherContext = &d->context;
        watcherHandler = &d->handler;
    }
    d->filter = std::make_unique<SessionEndFilter>(d->handler);
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installNativeEventFilter(d->filter.get());
        QObject::connect(application, &QCoreApplication::aboutToQuit, &d->context,
                         [] { SetEvent(programEnded); });
    }
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    d->watching = true;
}

TerminationWatcher::~TerminationWatcher()
{
    if (!d->watching)
        return;
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(d->filter.get());
    const std::lock_guard lock(watcherLock);
    watcherContext = nullptr;
    watcherHandler = nullptr;
    SetEvent(programEnded);
}

bool TerminationWatcher::isWatching() const
{
    return d->watching;
}

} // namespace platform
