// What the user may say about the clock that waits in the background for
// the desktop to go idle: how long the idleness lasts before the clock
// comes on, and whether the bells are struck all day, shown or not. The
// settings file gives them, the command line wins over it.
#pragma once

#include <optional>
#include <string_view>

namespace settings {

inline constexpr int kSecondsPerMinute = 60;
inline constexpr int kDefaultIdleMinutes = 10;
// Longer than a day is no screen saver any more.
inline constexpr int kMaxIdleSeconds = 24 * 60 * kSecondsPerMinute;

// The settings file's idle time: whole minutes, 1 to a day's worth.
std::optional<int> parseIdleMinutes(std::string_view text);
// The command line's: "N" whole minutes or "Ns" whole seconds, more than
// none and no more than a day. Gives seconds.
std::optional<int> parseIdleAfter(std::string_view text);

struct BackgroundSettings {
    int idleSeconds = kDefaultIdleMinutes * kSecondsPerMinute;
    bool bellsAllDay = false;

    bool operator==(const BackgroundSettings&) const = default;
};

// Values given in one place; what is not given is left to the next.
struct BackgroundChoices {
    std::optional<int> idleSeconds;
    std::optional<bool> bellsAllDay;
};

// The defaults, overridden by the file, overridden by the command line.
BackgroundSettings settle(const BackgroundChoices& file, const BackgroundChoices& commandLine);

}  // namespace settings
