// What the user may say about the picture: which monitors show the clock,
// how bright the whole picture is during the bells' quiet hours, whether
// the clock wanders a few pixels against burn-in, and which display system
// shows it. With none of it said, every monitor shows the clock at full
// brightness, standing still, on X where X can be reached.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "settings/bell_settings.h"

namespace settings {

// Which monitors show the clock: every one; the primary alone, the others
// keeping the desktop; or the primary alone, the others covered in black.
enum class Monitors { All, Primary, PrimaryDark };

inline constexpr const char* kMonitorsWords = "all, primary or primary-dark";

// Which display system shows the clock: X where it can be reached, else
// Wayland through Qt (automatic); X alone; or the compositor itself, with
// windows of the clock's own, where WAYLAND_DISPLAY can be reached.
enum class DisplayPlatform { Automatic, X11, Wayland };

inline constexpr const char* kPlatformWords = "auto, x11 or wayland";
inline constexpr int kMinNightBrightness = 10;
inline constexpr int kMaxNightBrightness = 100;
inline constexpr int kDefaultNightBrightness = kMaxNightBrightness;

// "all", "primary" or "primary-dark", in any case; nullopt for anything else.
std::optional<Monitors> parseMonitors(std::string_view text);
const char* monitorsText(Monitors monitors);
// "auto", "x11" or "wayland", in any case; nullopt for anything else.
std::optional<DisplayPlatform> parsePlatform(std::string_view text);
const char* platformText(DisplayPlatform platform);
// A whole percentage from 10 to 100; nullopt for anything else.
std::optional<int> parseNightBrightness(std::string_view text);

struct DisplaySettings {
    Monitors monitors = Monitors::All;
    int nightBrightness = kDefaultNightBrightness;  // percent, during the bells' quiet hours
    bool drift = false;
    DisplayPlatform platform = DisplayPlatform::Automatic;

    bool operator==(const DisplaySettings&) const = default;
};

// Values given in one place; what is not given is left to the next.
struct DisplayChoices {
    std::optional<Monitors> monitors;
    std::optional<int> nightBrightness;
    std::optional<bool> drift;
    std::optional<DisplayPlatform> platform = {};
};

// The defaults, overridden by the file, overridden by the command line.
DisplaySettings settle(const DisplayChoices& file, const DisplayChoices& commandLine);

// The night is the bells' quiet hours: the brightness, in percent, of the
// whole picture at a moment (seconds since midnight). Full again from the
// first second of the minute the night ends on.
int brightnessAt(const DisplaySettings& settings, const settings::QuietHours& night, int secondOfDay);

// What a monitor shows.
enum class MonitorRole { Clock, Dark, Desktop };

// The role of each of `count` monitors. `primary` is the index of the
// primary one, or -1 where the system names none: then the first is.
std::vector<MonitorRole> monitorRoles(Monitors monitors, int count, int primary);

}  // namespace settings
