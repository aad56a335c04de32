#include "platform/clock.h"

namespace platform {

QDateTime SystemClock::now() const
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 minute = ms >= 0 ? ms / 60000 : (ms - 59999) / 60000;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    if (minute != m_minute) {
        m_offsetSeconds = utc.toLocalTime().offsetFromUtc();
        m_minute = minute;
    }
    return utc.toOffsetFromUtc(m_offsetSeconds);
}

} // namespace platform
