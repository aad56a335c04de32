// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>

namespace platform {

// Wall-clock time, and a steady clock for intervals; replaceable in tests.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds on a clock that never goes back, whatever the wall clock does.
    virtual qint64 steadyMSecs() const = 0;
};

// Local wall-clock time. The distance from UTC is looked up at most once per
// UTC minute (time zone changes happen on whole minutes), since looking it up
// reads the system's time zone data.
class SystemClock : public Clock
{
public:
    QDateTime now() const override;
    qint64 steadyMSecs() const override;

private:
    mutable qint64 m_minute = -1;
    mutable int m_offsetSeconds = 0;
};

} // namespace platform
