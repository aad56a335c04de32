// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clock.h"

namespace platform {

// A clock that stands still until the test moves it. Setting the wall clock
// leaves the steady clock where it is; advancing moves both.
class FakeClock : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(14, 5, 30)))
        : m_now(std::move(start))
    {
    }
    QDateTime now() const override { return m_now; }
    qint64 steadyMSecs() const override { return m_steady; }
    void set(const QDateTime& now) { m_now = now; }
    void advanceSecs(qint64 secs) { advanceMSecs(secs * 1000); }
    void advanceMSecs(qint64 msecs)
    {
        m_now = m_now.addMSecs(msecs);
        m_steady += msecs;
    }

private:
    QDateTime m_now;
    qint64 m_steady = 0;
};

} // namespace platform
