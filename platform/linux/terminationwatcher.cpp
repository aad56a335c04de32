// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/terminationwatcher.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// The signals that request termination.
constexpr std::array<int, 3> WatchedSignals{SIGTERM, SIGINT, SIGHUP};

// The write end of the watcher's pipe; -1 while none watches.
volatile std::sig_atomic_t writeEnd = -1;

// Runs in the signal's context: only async-signal-safe calls.
void onSignal(int signalNumber)
{
    // errno is saved and restored, since the write below may change it under the interrupted code.
    const int savedErrno = errno;
    const int end = writeEnd;
    if (end >= 0) {
        // One byte is written per signal. Its value is the signal number, but the reader only
        // counts bytes.
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = write(end, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

struct TerminationWatcher::Private
{
    std::function<void()> handler;
    // -1 marks an end that was never opened; the destructor closes only ends that are zero or
    // above.
    int pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    // The handlers in place before this watcher, restored on destruction in the same order as
    // WatchedSignals.
    std::array<struct sigaction, WatchedSignals.size()> previous{};
    bool watching = false;

    // Empties the pipe; returns how many requests it held.
    int drain() const
    {
        int requests = 0;
        std::array<unsigned char, 64> bytes{};
        ssize_t n = 0;
        // The read end is non-blocking, so the loop stops when the pipe is empty instead of
        // waiting. An interrupted read is retried.
        while ((n = read(pipe[0], bytes.data(), bytes.size())) > 0 || (n < 0 && errno == EINTR))
            requests += n > 0 ? static_cast<int>(n) : 0;
        return requests;
    }
};

TerminationWatcher::TerminationWatcher(std::function<void()> handler)
    : d(std::make_unique<Private>())
{
    d->handler = std::move(handler);
    // Only one watcher can hold the signals at a time. A second one, or a failed pipe, leaves
    // watching false, and its handler never runs.
    if (writeEnd >= 0 || pipe2(d->pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    d->notifier = std::make_unique<QSocketNotifier>(d->pipe[0], QSocketNotifier::Read);
    QObject::connect(d->notifier.get(), &QSocketNotifier::activated, d->notifier.get(),
                     [p = d.get()] {
                         // The handler runs once per byte read, so two signals that arrive before
                         // the event loop checks the pipe give two calls.
                         for (int n = p->drain(); n > 0; --n)
                             p->handler();
                     });
    // writeEnd is set before sigaction, so a signal that arrives just after the handler is
    // installed already finds the pipe.
    writeEnd = d->pipe[1];

    struct sigaction action = {};
    action.sa_handler = onSignal;
    // SA_RESTART keeps interrupted system calls elsewhere from failing with EINTR. The mask blocks
    // the other watched signals while the handler runs.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : WatchedSignals)
        sigaddset(&action.sa_mask, signalNumber);
    for (size_t i = 0; i < WatchedSignals.size(); ++i)
        sigaction(WatchedSignals[i], &action, &d->previous[i]);
    d->watching = true;
}

TerminationWatcher::~TerminationWatcher()
{
    // The previous handlers come back before writeEnd is cleared and the pipe is closed.
    if (d->watching) {
        for (size_t i = 0; i < WatchedSignals.size(); ++i)
            sigaction(WatchedSignals[i], &d->previous[i], nullptr);
        writeEnd = -1;
    }
    d->notifier.reset();
    for (int end : d->pipe) {
        if (end >= 0)
            close(end);
    }
}

bool TerminationWatcher::isWatching() const
{
    return d->watching;
}

} // namespace platform
