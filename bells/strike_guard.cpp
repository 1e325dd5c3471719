#include "bells/strike_guard.h"

namespace bells {

int DuePoint(const rt::DateTime& now, rt::DateTime& lastTick, rt::DateTime& lastStruck)
{
    if (!now.ok())
        return -1;
    const rt::DateTime previous = lastTick;
    lastTick = now;

    const int second = int(now.time().msecsSinceStartOfDay() / 1000);
    const int pointSecond = second - second % kPointSeconds;
    const rt::DateTime point(now.date(), rt::Time::fromMsecsSinceStartOfDay(int64_t(pointSecond) * 1000));
    const int64_t lateness = point.secsTo(now);
    if (lateness < 0 || lateness > kLateSeconds || point == lastStruck)
        return -1;

    // A tick inside the point's own second strikes it. A later one strikes it
    // only for a timer that was running just before the point and merely
    // slipped past its second.
    if (lateness > 0) {
        if (!previous.ok() || previous >= point)
            return -1;
        const int64_t gap = previous.secsTo(now);
        if (gap <= 0 || gap > kMaxGapSeconds)
            return -1;
    }
    lastStruck = point;
    return pointSecond;
}

}  // namespace bells
