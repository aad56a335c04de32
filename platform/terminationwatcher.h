// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

namespace platform {

// Hands the system's requests to end the program to `handler`, always from
// the event loop, once per request: SIGTERM, SIGINT and SIGHUP on Linux; the
// end of the session and the close of the program's console on Windows.
// Requests that come while the handler runs are handed over too, so the
// handler must tolerate being called again. One watcher at a time; its
// destruction gives the requests back to the system's default handling.
class TerminationWatcher
{
public:
    explicit TerminationWatcher(std::function<void()> handler);
    ~TerminationWatcher();
    TerminationWatcher(const TerminationWatcher&) = delete;
    TerminationWatcher& operator=(const TerminationWatcher&) = delete;

    // False when the system refused the watch (the requests then keep their
    // default effect).
    bool isWatching() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
