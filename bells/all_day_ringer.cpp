/*
 * Each tick cuts the time to whole seconds, asks the guard for a due point, plays that point's
 * bell if the settings allow, and works out the next sleep from the uncut time.
 */
#include "bells/all_day_ringer.h"

#include "bells/bell_sounds.h"
#include "bells/schedule.h"
#include "bells/strike_guard.h"

namespace bells {

namespace {

constexpr int64_t kPointMs = int64_t(kPointSeconds) * 1000;
constexpr int64_t kReadingBeforeMs = 1000;

// The moment as the clock's ticks read it: whole seconds.
rt::DateTime wholeSeconds(const rt::DateTime& now)
{
    const int64_t ms = now.time().msecsSinceStartOfDay();
    return rt::DateTime(now.date(), rt::Time::fromMsecsSinceStartOfDay(ms - ms % 1000));
}

}  // namespace

int64_t AllDayRinger::tick(const rt::DateTime& now)
{
    const rt::DateTime reading = wholeSeconds(now);
    const int point = DuePoint(reading, lastTick_, lastStruck_);
    // The guard has already recorded the point as struck, so one the settings silence is not
    // offered again.
    if (point >= 0 && settings_.strikes(point)) {
        const int bell = BellOf(point, settings_.watches);
        sound_.play(appPath_ + BellFile(bell), BellName(bell), TimesStruck(reading.date(), point, settings_.newYear));
    }
    return untilNextWake(now);
}

int64_t AllDayRinger::untilNextWake(const rt::DateTime& now)
{
    const int64_t sincePoint = now.time().msecsSinceStartOfDay() % kPointMs;
    const int64_t onPoint = kWakeAimMs;
    // At 11:59:59.050 this bound is just reached, so the last return gives 1000 ms and the next
    // wake-up falls at 12:00:00.050.
    const int64_t beforeNext = kPointMs - kReadingBeforeMs + kWakeAimMs;
    if (sincePoint < onPoint)
        return onPoint - sincePoint;
    if (sincePoint < beforeNext)
        return beforeNext - sincePoint;
    return kPointMs + onPoint - sincePoint;
}

}  // namespace bells
