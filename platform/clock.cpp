// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/clock.h"

#include <chrono>

namespace platform {

QDateTime SystemClock::now() const
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // Rounds down also before 1970: ms = -1 gives (-1 - 59999) / 60000 = -1 rather than 0, so
    // every millisecond of one minute maps to the same number.
    const qint64 minute = ms >= 0 ? ms / 60000 : (ms - 59999) / 60000;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    if (minute != m_minute) {
        m_offsetSeconds = utc.toLocalTime().offsetFromUtc();
        m_minute = minute;
    }
    // Between lookups the cached offset is applied to the current UTC instant.
    return utc.toOffsetFromUtc(m_offsetSeconds);
}

qint64 SystemClock::steadyMSecs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace platform
