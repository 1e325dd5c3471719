#include "bells/strike_guard.h"

namespace bells {

int StrikeGuard::Due(const QDateTime& now)
{
    if (!now.isValid())
        return -1;
    const QDateTime previous = lastTick_;
    lastTick_ = now;

    const int second = now.time().msecsSinceStartOfDay() / 1000;
    const int pointSecond = second - second % kPointSeconds;
    const QDateTime point(now.date(), QTime::fromMSecsSinceStartOfDay(pointSecond * 1000));
    const qint64 lateness = point.secsTo(now);
    if (lateness < 0 || lateness > kLateSeconds || point == lastStruck_)
        return -1;

    // A tick inside the point's own second strikes it. A later one strikes it
    // only for a timer that was running just before the point and merely
    // slipped past its second.
    if (lateness > 0) {
        if (!previous.isValid() || previous >= point)
            return -1;
        const qint64 gap = previous.secsTo(now);
        if (gap <= 0 || gap > kMaxGapSeconds)
            return -1;
    }
    lastStruck_ = point;
    return pointSecond;
}

}  // namespace bells
