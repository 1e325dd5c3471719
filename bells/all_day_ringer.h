// The bells struck all day, with or without a clock on screen, by the
// program that waits in the background on Linux and by the ringer in the
// user's session on Windows. It wakes twice for each half-hour point, a
// second before it and on it, and sleeps in between: the reading before the
// point lets the guard strike a point whose wake-up came a little late, as
// it would for the clock's own ticking timer.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/datetime.h"
#include "runtime/services.h"
#include "settings/bell_settings.h"

namespace bells {

// How far past its aim a wake-up is set, so that it falls inside the
// intended second even when the timer fires a shade early.
inline constexpr int kWakeAimMs = 50;

class AllDayRinger {
public:
    AllDayRinger(rt::SoundPlayer& sound, const settings::BellSettings& settings, std::string appPath)
        : sound_(sound), settings_(settings), appPath_(std::move(appPath))
    {
    }

    // Strikes the point this moment stands on, if due and the settings let
    // it; returns how many milliseconds to sleep until the next wake-up.
    int64_t tick(const rt::DateTime& now);

    // The milliseconds from `now` to the next wake-up.
    static int64_t untilNextWake(const rt::DateTime& now);

private:
    rt::SoundPlayer& sound_;
    settings::BellSettings settings_;
    std::string appPath_;
    rt::DateTime lastTick_;
    rt::DateTime lastStruck_;
};

}  // namespace bells
