// What holds of any settings the program has read, wherever from: each
// number within its row's range, each word one of its row's, each text
// UTF-8, and the settings as their store keeps them read back the same;
// and what the program makes of them holds for every hour of the day and
// every set of monitors.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/checks.h"
#include "runtime/shown_text.h"
#include "settings/schema.h"

namespace fuzz {

inline void requireInRange(const settings::Settings& s)
{
    for (const settings::Key& key : settings::keys()) {
        const std::string text = key.text(s);
        // An empty text is a setting the store does not keep.
        if (text.empty())
            continue;
        require(rt::isUtf8(text), "a setting's text is UTF-8", text);
        settings::Choices again;
        require(key.take(text, again), "a setting's own text is a good value", text);
        if (key.type != settings::Type::Percent && key.type != settings::Type::Minutes)
            continue;
        const int value = std::stoi(text);
        require(value >= key.low && value <= key.high, "a number is within its row's range", text);
    }
    if (const std::optional<int> idle = s.background.idleSeconds)
        require(*idle >= 1 && *idle <= settings::kMaxIdleSeconds, "the idle time is more than none and at most a day",
                std::to_string(*idle));
    require(s.background.screenOffSeconds >= 0 && s.background.screenOffSeconds <= settings::kMaxIdleSeconds,
            "the time on screen is none to a day", std::to_string(s.background.screenOffSeconds));
    require(s.bells.quietHours.from >= 0 && s.bells.quietHours.from < 24 * 60 && s.bells.quietHours.to >= 0 &&
                s.bells.quietHours.to < 24 * 60,
            "quiet hours are times of the day", s.bells.quietHours.text());
}

// The quiet hours as the times they were read from: a moment is inside
// when its minute is no further past the start than the stretch is long.
inline void requireQuietHoursHold(const settings::QuietHours& quiet, const settings::DisplaySettings& display)
{
    constexpr int kMinutesPerDay = 24 * 60;
    constexpr int kSecondsPerDay = kMinutesPerDay * settings::kSecondsPerMinute;
    const int length = (quiet.to - quiet.from + kMinutesPerDay) % kMinutesPerDay;
    const auto inside = [&](int second) {
        const int minute = second / settings::kSecondsPerMinute;
        return (minute - quiet.from + kMinutesPerDay) % kMinutesPerDay < length;
    };
    // Every hour, and the seconds either side of the start and the end.
    std::array<int, 24 + 4> moments{};
    size_t count = 0;
    for (int hour = 0; hour < 24; ++hour)
        moments[count++] = hour * 60 * settings::kSecondsPerMinute;
    for (const int minute : {quiet.from, quiet.to})
        for (const int second : {minute * settings::kSecondsPerMinute - 1, minute * settings::kSecondsPerMinute})
            moments[count++] = (second + kSecondsPerDay) % kSecondsPerDay;
    for (const int second : moments) {
        const auto at = [&] { return quiet.text() + " at second " + std::to_string(second); };
        const bool quietNow = quiet.contains(second);
        if (quietNow != inside(second))
            broken("a moment is in the quiet hours as their times say", at());
        const int brightness = settings::brightnessAt(display, quiet, second);
        if (brightness < settings::kMinNightBrightness || brightness > settings::kMaxNightBrightness)
            broken("the brightness is within its range", std::to_string(brightness));
        if (brightness != (quietNow ? display.nightBrightness : settings::kMaxNightBrightness))
            broken("the picture is dimmed in the quiet hours only", at());
    }
}

// Whatever the monitors and whichever is the primary one, one monitor at
// least shows the clock, and every other one what the setting says. The
// roles hang on the setting alone, so each value is tried once a run.
inline void requireMonitorRolesHold(settings::Monitors monitors)
{
    using settings::MonitorRole;
    static bool tried[3] = {};
    if (std::exchange(tried[size_t(monitors)], true))
        return;
    for (int count = 0; count <= 3; ++count)
        for (int primary = -1; primary <= count; ++primary) {
            const std::vector<MonitorRole> roles = settings::monitorRoles(monitors, count, primary);
            const auto fails = [&](const char* rule) {
                broken(rule, std::string(settings::monitorsText(monitors)) + " on " + std::to_string(count) +
                                 " monitors, primary " + std::to_string(primary));
            };
            if (roles.size() != size_t(count))
                fails("every monitor has a role");
            if (count == 0)
                continue;
            const auto clocks = std::count(roles.begin(), roles.end(), MonitorRole::Clock);
            const int shown = primary >= 0 && primary < count ? primary : 0;
            if (roles[size_t(shown)] != MonitorRole::Clock)
                fails("the primary monitor shows the clock");
            if (monitors == settings::Monitors::All) {
                if (clocks != count)
                    fails("all: every monitor shows the clock");
                continue;
            }
            const MonitorRole others =
                monitors == settings::Monitors::PrimaryDark ? MonitorRole::Dark : MonitorRole::Desktop;
            if (clocks != 1 || std::count(roles.begin(), roles.end(), others) != count - 1)
                fails("one monitor shows the clock, the others are dark or keep the desktop, as the setting says");
        }
}

// Settings read, and what the program makes of them.
inline void requireUsable(const settings::Settings& s)
{
    requireInRange(s);
    requireQuietHoursHold(s.bells.quietHours, s.display);
    requireMonitorRolesHold(s.display.monitors);
}

}  // namespace fuzz
