// What the user may say about the clock that waits in the background for
// the desktop to go idle: how long the idleness lasts before the clock
// comes on, whether the bells are struck all day, shown or not, and how the
// clock that stands in for the desktop's blank screen hands the session
// back: locked or not, and after how long it leaves the screens to the
// desktop. The settings file gives them, the command line wins over it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace settings {

inline constexpr int kSecondsPerMinute = 60;
// The idle time where neither the user nor the desktop has one.
inline constexpr int kDefaultIdleMinutes = 10;
// Longer than a day is no screen saver any more.
inline constexpr int kMaxIdleSeconds = 24 * 60 * kSecondsPerMinute;

// The settings file's idle time: whole minutes, 1 to a day's worth.
std::optional<int> parseIdleMinutes(std::string_view text);
// The command line's: "N" whole minutes or "Ns" whole seconds, more than
// none and no more than a day. Gives seconds.
std::optional<int> parseIdleAfter(std::string_view text);

// Whether the session is locked when the user comes back to the clock.
enum class LockChoice {
    Desktop,  // where the desktop would have locked it by then
    Always,
    Never,
};
inline constexpr const char* kLockChoices = "desktop, always or never";
std::optional<LockChoice> parseLock(std::string_view text);
const char* lockText(LockChoice choice);

// The time on screen after which the clock leaves the screens to the
// desktop: whole minutes, 0 (never) to a day's worth.
inline constexpr int kDefaultScreenOffMinutes = 60;
std::optional<int> parseScreenOffMinutes(std::string_view text);

// A command of the user's that locks the session (swaylock -f): one line,
// its words split as a shell would and run without one; empty for none.
std::optional<std::string> parseLockCommand(std::string_view text);

struct BackgroundSettings {
    // Unset: a little before the desktop's own earliest time, which the
    // waiting program reads from the desktop's settings.
    std::optional<int> idleSeconds;
    bool bellsAllDay = false;
    LockChoice lock = LockChoice::Desktop;
    // Empty: the desktop's own locker.
    std::string lockCommand = {};
    int screenOffSeconds = kDefaultScreenOffMinutes * kSecondsPerMinute;  // 0: never

    bool operator==(const BackgroundSettings&) const = default;
};

// Values given in one place; what is not given is left to the next.
struct BackgroundChoices {
    std::optional<int> idleSeconds;
    std::optional<bool> bellsAllDay;
    std::optional<LockChoice> lock = {};
    std::optional<std::string> lockCommand = {};
    std::optional<int> screenOffSeconds = {};
};

// The defaults, overridden by the file, overridden by the command line.
BackgroundSettings settle(const BackgroundChoices& file, const BackgroundChoices& commandLine);

}  // namespace settings
