#include "programs/linux/desktop_times.h"

#include <algorithm>

namespace programs::desktop {

namespace {

// Early enough that the clock is up and painted before the desktop acts,
// on a loaded machine too.
constexpr int kAheadOfTheDesktop = 30;
// Sooner than this, a pause to read the screen would bring the clock on.
constexpr int kShortestIdle = 10;

}  // namespace

int idleSecondsBefore(const DesktopTimes& times)
{
    std::optional<int> earliest;
    for (const std::optional<int>& t : {times.lockSeconds, times.blankSeconds})
        if (t && *t > 0)
            earliest = earliest ? std::min(*earliest, *t) : *t;
    const int fallback = settings::kDefaultIdleMinutes * settings::kSecondsPerMinute;
    if (!earliest)
        return fallback;
    return std::clamp(*earliest - kAheadOfTheDesktop, kShortestIdle, fallback);
}

bool wouldHaveLocked(const DesktopTimes& times, settings::LockChoice choice, long long idleSeconds)
{
    switch (choice) {
    case settings::LockChoice::Always:
        return true;
    case settings::LockChoice::Never:
        return false;
    case settings::LockChoice::Desktop:
        break;
    }
    return times.lockSeconds && idleSeconds >= *times.lockSeconds;
}

}  // namespace programs::desktop
