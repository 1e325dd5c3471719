/*
 * Finds a point's bell from its remainder within a four-hour watch, once noon and the last dog
 * watch are ruled out, and separately its play count.
 */
#include "bells/schedule.h"

#include "bells/strike_guard.h"

namespace bells {

namespace {

constexpr int kWatchSeconds = 4 * 3600;
constexpr int kNoonSecond = 12 * 3600;
// The last dog watch, 18:00 to 20:00, counts its half hours afresh.
constexpr int kLastDogWatchStart = 18 * 3600;
constexpr int kLastDogWatchEnd = 20 * 3600;
constexpr int kNewYearTimes = 2;

}  // namespace

int BellOf(int pointSecond, settings::Watches watches)
{
    if (pointSecond == kNoonSecond)
        return kNoonBell;
    // Both ends are left to the general count, which gives four at 18:00 and eight at 20:00; 18:30
    // gives 1 here instead of 5.
    if (watches == settings::Watches::Dog && pointSecond > kLastDogWatchStart && pointSecond < kLastDogWatchEnd)
        return (pointSecond - kLastDogWatchStart) / kPointSeconds;
    const int halfHours = pointSecond % kWatchSeconds / kPointSeconds;
    return halfHours == 0 ? kBellsOfWatchEnd : halfHours;
}

int TimesStruck(const rt::Date& day, int pointSecond, bool newYear)
{
    // An invalid date counts as an ordinary day.
    const bool newYearsMidnight = day.ok() && day.month() == 1 && day.day() == 1 && pointSecond == 0;
    return newYear && newYearsMidnight ? kNewYearTimes : 1;
}

}  // namespace bells
