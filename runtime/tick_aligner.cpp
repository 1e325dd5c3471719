/*
 * Numbers the clock's periods by floor division, also before zero, where plain division rounds up.
 */
#include "runtime/tick_aligner.h"

namespace rt {

namespace {
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
}  // namespace

bool TickAligner::due(int64_t nowMs)
{
    const int64_t period = floorDiv(nowMs, interval_);
    if (period == lastPeriod_)
        return false;
    lastPeriod_ = period;
    return true;
}

int TickAligner::delayMs(int64_t nowMs) const
{
    // With interval 1000, 12340 gives 13000, so the delay is 660 + 5.
    const int64_t next = (floorDiv(nowMs, interval_) + 1) * interval_;
    return int(next - nowMs) + kSlackMs;
}

}  // namespace rt
