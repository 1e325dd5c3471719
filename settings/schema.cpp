/*
 * Keeps the table that says how each setting is named, read, written and given on the command
 * line. A row's take functions parse a text and put a good value into Choices; its lambda writes
 * the value in Settings back as text. The file's and the command line's values belong in separate
 * Choices, which settle merges over the defaults, part by part. keys hands out the whole table,
 * and findKey one row by section and name.
 */
#include "settings/schema.h"

#include <algorithm>

namespace settings {

namespace {

using settings::QuietHours;

// Writes the words that parseEnabled reads back.
const char* trueOrFalse(bool value) { return value ? "true" : "false"; }

// A value read from a text into the choice it gives; false when the text
// was not a good one.
template <typename Value>
bool given(const std::optional<Value>& value, std::optional<Value>& choice)
{
    // A bad text leaves the choice as it was, so a good value taken before it stays; the result
    // alone tells of the failure.
    if (value)
        choice = value;
    return value.has_value();
}

// The take functions share one signature, so that a row can name one for the file and another for
// the command line.
bool takeEnabled(std::string_view text, Choices& c) { return given(settings::parseEnabled(text), c.bells.enabled); }
bool takeNewYear(std::string_view text, Choices& c) { return given(settings::parseEnabled(text), c.bells.newYear); }
bool takeDrift(std::string_view text, Choices& c) { return given(settings::parseEnabled(text), c.display.drift); }
// The key lies in the file's Bells section but the choice in background, so it is settled with the
// idle time, not with the bells.
bool takeAllDay(std::string_view text, Choices& c)
{
    return given(settings::parseEnabled(text), c.background.bellsAllDay);
}
// An empty text is good here and means no quiet hours; on the command line it thus turns off those
// of the file.
bool takeQuietHours(std::string_view text, Choices& c) { return given(QuietHours::parse(text), c.bells.quietHours); }
bool takeVolume(std::string_view text, Choices& c) { return given(settings::parseVolume(text), c.bells.volume); }
bool takeWatches(std::string_view text, Choices& c) { return given(settings::parseWatches(text), c.bells.watches); }
bool takeMonitors(std::string_view text, Choices& c)
{
    return given(settings::parseMonitors(text), c.display.monitors);
}
bool takePlatform(std::string_view text, Choices& c)
{
    return given(settings::parsePlatform(text), c.display.platform);
}
bool takeNightBrightness(std::string_view text, Choices& c)
{
    return given(settings::parseNightBrightness(text), c.display.nightBrightness);
}
bool takeIdleMinutes(std::string_view text, Choices& c)
{
    // The file has minutes, Choices has seconds: "10" becomes 600. A bad text goes on as nullopt,
    // so that given leaves the choice alone.
    const auto minutes = settings::parseIdleMinutes(text);
    return given(minutes ? std::optional(*minutes * settings::kSecondsPerMinute) : std::nullopt,
                 c.background.idleSeconds);
}
bool takeIdleAfter(std::string_view text, Choices& c)
{
    // The result is in seconds already. It goes into the same field as takeIdleMinutes, which lets
    // settle put the command line's time over the file's.
    return given(settings::parseIdleAfter(text), c.background.idleSeconds);
}

bool takeLock(std::string_view text, Choices& c) { return given(settings::parseLock(text), c.background.lock); }
bool takeLockCommand(std::string_view text, Choices& c)
{
    return given(settings::parseLockCommand(text), c.background.lockCommand);
}
bool takeScreenOffMinutes(std::string_view text, Choices& c)
{
    // 0 is a good value and is kept as 0 seconds, which overrides the default of 3600; a bad text
    // overrides nothing.
    const auto minutes = settings::parseScreenOffMinutes(text);
    return given(minutes ? std::optional(*minutes * settings::kSecondsPerMinute) : std::nullopt,
                 c.background.screenOffSeconds);
}

// The command line's switches say one way only: the other is the default.
bool noBells(std::string_view, Choices& c) { return c.bells.enabled = false, true; }
// A switch has no text that could be bad: the comma makes the assignment first and then returns
// true, as the take functions do for a good text.
bool newYearBells(std::string_view, Choices& c) { return c.bells.newYear = true, true; }
bool drift(std::string_view, Choices& c) { return c.display.drift = true, true; }
bool bellsAllDay(std::string_view, Choices& c) { return c.background.bellsAllDay = true, true; }

constexpr const char* kSwitchWants = "true or false";
// The limits are spelled out in words here, while the rows take their numbers from constants such
// as kMinVolume; a change to one needs a change to the other.
constexpr const char* kPercentFrom0 = "a whole percentage from 0 to 100";
constexpr const char* kPercentFrom10 = "a whole percentage from 10 to 100";
// 86400 / 60 = 1440, the number written out in the texts of the minutes rows.
constexpr int kMaxIdleMinutes = settings::kMaxIdleSeconds / settings::kSecondsPerMinute;

// A row gives, in order: part, section, key name, type, lowest and highest value, the wording of a
// good value, the file's reader, the writer, words for the unset value or nullptr, and the
// command-line option with its name, argument, help, wanted form and reader. A switch has nullptr
// for argument and wanted form. The dialog model looks up its ranges here by section and name, so
// renaming Volume, NightBrightness, IdleMinutes or ScreenOffMinutes means a change there too.
const Key kKeys[] = {
    {Part::Bells, "Bells", "Enabled", Type::Switch, 0, 1, kSwitchWants, takeEnabled,
     [](const Settings& s) -> std::string { return trueOrFalse(s.bells.enabled); }, nullptr,
     {"no-bells", nullptr, "Strike no bells.", nullptr, noBells}},
    {Part::Bells, "Bells", "QuietHours", Type::QuietHours, 0, 0, settings::kQuietHoursFormat, takeQuietHours,
     [](const Settings& s) { return s.bells.quietHours.text(); }, "no quiet hours",
     {"quiet-hours", "HH:MM-HH:MM", "Strike no bells from the first time to the second; they may cross midnight.",
      "quiet hours as HH:MM-HH:MM, for example 22:00-07:00", takeQuietHours}},
    {Part::Bells, "Bells", "Volume", Type::Percent, settings::kMinVolume, settings::kMaxVolume, kPercentFrom0, takeVolume,
     [](const Settings& s) { return std::to_string(s.bells.volume); }, nullptr,
     {"bell-volume", "PERCENT", "The bells' volume, 0 to 100 percent of the sound server's full volume.",
      kPercentFrom0, takeVolume}},
    {Part::Bells, "Bells", "Watches", Type::Words, 0, 0, settings::kWatchesChoices, takeWatches,
     [](const Settings& s) -> std::string { return settings::watchesText(s.bells.watches); }, nullptr,
     {"watches", "continuous|dog",
      "How the watches are counted: continuous (one to eight bells in every watch) or dog "
      "(the last dog watch strikes one to three bells from 18:30 to 19:30).",
      settings::kWatchesChoices, takeWatches}},
    {Part::Bells, "Bells", "NewYear", Type::Switch, 0, 1, kSwitchWants, takeNewYear,
     [](const Settings& s) -> std::string { return trueOrFalse(s.bells.newYear); }, nullptr,
     {"new-year-bells", nullptr, "Strike sixteen bells at midnight of the New Year: eight twice.", nullptr,
      newYearBells}},
    {Part::Display, "Display", "Monitors", Type::Words, 0, 0, settings::kMonitorsWords, takeMonitors,
     [](const Settings& s) -> std::string { return settings::monitorsText(s.display.monitors); }, nullptr,
     {"monitors", "WHICH",
      "Which monitors show the clock: all; primary (the others keep the desktop); "
      "primary-dark (the others are covered in black). Not in a host's window.",
      settings::kMonitorsWords, takeMonitors}},
    {Part::Display, "Display", "NightBrightness", Type::Percent, settings::kMinNightBrightness,
     settings::kMaxNightBrightness, kPercentFrom10, takeNightBrightness,
     [](const Settings& s) { return std::to_string(s.display.nightBrightness); }, nullptr,
     {"night-brightness", "PERCENT",
      "The whole picture's brightness during the bells' quiet hours, 10 to 100 percent (100: not dimmed).",
      kPercentFrom10, takeNightBrightness}},
    {Part::Display, "Display", "Drift", Type::Switch, 0, 1, kSwitchWants, takeDrift,
     [](const Settings& s) -> std::string { return trueOrFalse(s.display.drift); }, nullptr,
     {"drift", nullptr,
      "Move the clock a few pixels every few minutes, round a loop an hour long, against burn-in.", nullptr,
      drift}},
    {Part::Display, "Display", "Platform", Type::Words, 0, 0, settings::kPlatformWords, takePlatform,
     [](const Settings& s) -> std::string { return settings::platformText(s.display.platform); }, nullptr,
     {"platform", "SYSTEM",
      "Which display system shows the clock: x11 (X, or Xwayland in a Wayland session); wayland (the "
      "compositor itself, where WAYLAND_DISPLAY can be reached); auto (X where it can be reached). "
      "A host's window is always X's.",
      settings::kPlatformWords, takePlatform}},
    // The file keeps whole minutes; the command line also takes seconds.
    // Unset, the key is not kept: the clock comes on before the desktop.
    {Part::Background, "ScreenSaver", "IdleMinutes", Type::Minutes, 1, kMaxIdleMinutes,
     "whole minutes from 1 to 1440", takeIdleMinutes,
     [](const Settings& s) {
         // The command line can give seconds that are no whole minutes: 90 is written as 1. 30
         // would come to 0, which parseIdleMinutes refuses, so it is written as 1 as well.
         const std::optional<int> seconds = s.background.idleSeconds;
         // The empty text stands for unset; 0 could not, being outside the key's range.
         return seconds ? std::to_string(std::max(1, *seconds / settings::kSecondsPerMinute)) : std::string();
     },
     "a little before the desktop's own time",
     {"idle-after", "N|Ns",
      "With --background: the idleness before the clock comes on, in minutes, or in "
      "seconds with an s (90s). Unset, the clock comes on a little before the "
      "desktop would dim, blank or lock the screens, as its own settings say.",
      "whole minutes, or whole seconds with an s (90s), more than none and at most a day", takeIdleAfter}},
    {Part::Background, "Bells", "AllDay", Type::Switch, 0, 1, kSwitchWants, takeAllDay,
     [](const Settings& s) -> std::string { return trueOrFalse(s.background.bellsAllDay); }, nullptr,
     {"bells-all-day", nullptr, "With --background: strike the bells all day, whether the clock shows or not.",
      nullptr, bellsAllDay}},
    {Part::Background, "ScreenSaver", "Lock", Type::Words, 0, 0, settings::kLockChoices, takeLock,
     [](const Settings& s) -> std::string { return settings::lockText(s.background.lock); }, nullptr,
     {"lock", "WHEN",
      "Lock the session when you come back to the clock: desktop (where the desktop\n"
      "would have locked it by then), always or never.",
      settings::kLockChoices, takeLock}},
    {Part::Background, "ScreenSaver", "LockCommand", Type::Text, 0, 0, "one line of text", takeLockCommand,
     [](const Settings& s) { return s.background.lockCommand; }, "the desktop's own locker",
     {"lock-command", "COMMAND",
      "The command that locks the session (swaylock -f), in place of the desktop's own\n"
      "locker; its words are split as a shell would, and run without one.",
      "one line of text", takeLockCommand}},
    {Part::Background, "ScreenSaver", "ScreenOffMinutes", Type::Minutes, 0, kMaxIdleMinutes,
     "whole minutes from 0 (never) to 1440", takeScreenOffMinutes,
     [](const Settings& s) { return std::to_string(s.background.screenOffSeconds / settings::kSecondsPerMinute); },
     nullptr,
     {"screen-off-after", "N",
      "After N minutes on screen the clock ends, locking the session as on your return,\n"
      "and leaves the screens to the desktop; 0: never. The default is 60.",
      "whole minutes from 0 (never) to 1440", takeScreenOffMinutes}},
};

struct Subject {
    const char* section;
    const char* subject;
};
// Each section named in kKeys has an entry; a new one left out here would be called "the clock".
constexpr Subject kSubjects[] = {
    {"Bells", "the bells"}, {"Display", "the display"}, {"ScreenSaver", "the screen saver"}};

}  // namespace

Settings settle(const Choices& stored, const Choices& commandLine)
{
    // The argument types pick the settle of each part, so these calls don't come back to this
    // function. The results fill Settings by position: bells, display, background.
    return {settings::settle(stored.bells, commandLine.bells), settings::settle(stored.display, commandLine.display),
            settings::settle(stored.background, commandLine.background)};
}

std::span<const Key> keys()
{
    return kKeys;
}

// Names must match exactly, case included: "bells" does not find "Bells". The pointer leads into
// the static table, so the caller must not free it; it is nullptr when no row matches.
const Key* findKey(std::string_view section, std::string_view name)
{
    // The first match wins, so a section and name may stand together in one row only; a second
    // would not be found.
    for (const Key& key : kKeys)
        if (key.section == section && key.name == name)
            return &key;
    return nullptr;
}

// An unknown section gets a general word, so the result is never null.
const char* sectionSubject(std::string_view section)
{
    for (const Subject& s : kSubjects)
        if (s.section == section)
            return s.subject;
    return "the clock";
}

}  // namespace settings
