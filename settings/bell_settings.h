// What the user may say about the bells: whether they ring at all, the
// hours of the night they keep quiet, how loud they are, how the watches
// are counted, and whether the New Year gets its sixteen bells. The same
// values come from the settings file and from the command line, the latter
// winning; with neither, the bells ring every half hour at full volume.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace settings {

// A stretch of the day, from one minute to another, that may cross
// midnight. Its start is inside it and its end is not, so a point at the
// start time is silent and a point at the end time is struck. Equal times
// mean no quiet hours at all.
struct QuietHours {
    int from = 0;  // minutes since midnight
    int to = 0;

    bool none() const { return from == to; }
    // Whether a moment, in seconds since midnight, falls inside.
    bool contains(int secondOfDay) const;
    // "HH:MM-HH:MM".
    std::string text() const;

    // Reads "HH:MM-HH:MM" (a single-digit hour is taken too); an empty text
    // means none. Nullopt for anything else.
    static std::optional<QuietHours> parse(std::string_view text);

    bool operator==(const QuietHours&) const = default;
};

inline constexpr const char* kQuietHoursFormat = "HH:MM-HH:MM";
inline constexpr int kMinVolume = 0;
inline constexpr int kMaxVolume = 100;
inline constexpr int kDefaultVolume = kMaxVolume;

// A whole percentage from 0 to 100; nullopt for anything else.
std::optional<int> parseVolume(std::string_view text);
// "true" or "false", in any case; nullopt for anything else.
std::optional<bool> parseEnabled(std::string_view text);

// How the half hours of the evening are counted. Continuous: one to eight
// bells through every four-hour watch. Dog: the watch from 16:00 to 20:00
// is split in two, and the last dog watch counts again from one bell at
// 18:30 up to three at 19:30, then eight at 20:00.
enum class Watches { Continuous, Dog };

// "continuous" or "dog", in any case; nullopt for anything else.
std::optional<Watches> parseWatches(std::string_view text);
const char* watchesText(Watches watches);
inline constexpr const char* kWatchesChoices = "continuous or dog";

struct BellSettings {
    bool enabled = true;
    QuietHours quietHours;
    int volume = kDefaultVolume;  // percent of the sound server's full volume
    Watches watches = Watches::Continuous;
    bool newYear = false;  // sixteen bells at midnight of 1 January

    // Whether the half-hour point at this second of the day is struck.
    bool strikes(int pointSecond) const { return enabled && !quietHours.contains(pointSecond); }

    bool operator==(const BellSettings&) const = default;
};

// Values given in one place; what is not given is left to the next.
struct BellChoices {
    std::optional<bool> enabled;
    std::optional<QuietHours> quietHours;
    std::optional<int> volume;
    std::optional<Watches> watches;
    std::optional<bool> newYear;
};

// The defaults, overridden by the file, overridden by the command line.
BellSettings settle(const BellChoices& file, const BellChoices& commandLine);

}  // namespace settings
