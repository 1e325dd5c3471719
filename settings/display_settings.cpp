/*
 * Reads, writes and merges the display settings, and works out what they mean on screen. The words
 * of each enum stand in one table used both ways, so the parsers read back what monitorsText and
 * platformText write. settle lays the file's choices, then the command line's, over the defaults.
 * brightnessAt then picks the brightness for a moment, and monitorRoles gives each monitor its
 * part.
 */
#include "settings/display_settings.h"

#include <cctype>
#include <string>

namespace settings {

namespace {

std::string lowered(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string out(text);
    // tolower takes only values of an unsigned char (or EOF); a plain char beyond ASCII may be
    // negative, hence the cast.
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct MonitorsWord {
    Monitors value;
    const char* word;
};
// A new enum value needs an entry here: without one it could not be read and would be written as
// "all".
constexpr MonitorsWord kMonitorsWordList[] = {
    {Monitors::All, "all"},
    {Monitors::Primary, "primary"},
    {Monitors::PrimaryDark, "primary-dark"},
};

struct PlatformWord {
    DisplayPlatform value;
    const char* word;
};
constexpr PlatformWord kPlatformWordList[] = {
    {DisplayPlatform::Automatic, "auto"},
    {DisplayPlatform::X11, "x11"},
    {DisplayPlatform::Wayland, "wayland"},
};

}  // namespace

std::optional<Monitors> parseMonitors(std::string_view text)
{
    const std::string word = lowered(text);
    for (const MonitorsWord& entry : kMonitorsWordList)
        if (word == entry.word)
            return entry.value;
    return std::nullopt;
}

const char* monitorsText(Monitors monitors)
{
    for (const MonitorsWord& entry : kMonitorsWordList)
        if (entry.value == monitors)
            return entry.word;
    return "all";
}

std::optional<DisplayPlatform> parsePlatform(std::string_view text)
{
    const std::string word = lowered(text);
    for (const PlatformWord& entry : kPlatformWordList)
        if (word == entry.word)
            return entry.value;
    return std::nullopt;
}

const char* platformText(DisplayPlatform platform)
{
    for (const PlatformWord& entry : kPlatformWordList)
        if (entry.value == platform)
            return entry.word;
    return "auto";
}

std::optional<int> parseNightBrightness(std::string_view text)
{
    const auto percent = settings::parseVolume(text);  // a whole percentage, 0 to 100
    // parseVolume has already refused more than 100, so the lower limit is left: "5" is refused,
    // "10" taken.
    if (!percent || *percent < kMinNightBrightness)
        return std::nullopt;
    return percent;
}

DisplaySettings settle(const DisplayChoices& file, const DisplayChoices& commandLine)
{
    DisplaySettings settings;
    for (const DisplayChoices* choices : {&file, &commandLine}) {
        if (choices->monitors)
            settings.monitors = *choices->monitors;
        if (choices->nightBrightness)
            settings.nightBrightness = *choices->nightBrightness;
        if (choices->drift)
            settings.drift = *choices->drift;
        if (choices->platform)
            settings.platform = *choices->platform;
    }
    return settings;
}

int brightnessAt(const DisplaySettings& settings, const settings::QuietHours& night, int secondOfDay)
{
    // With no quiet hours contains is false, and the picture stays at full brightness.
    return night.contains(secondOfDay) ? settings.nightBrightness : kMaxNightBrightness;
}

std::vector<MonitorRole> monitorRoles(Monitors monitors, int count, int primary)
{
    if (count <= 0)
        return {};
    if (monitors == Monitors::All)
        return std::vector<MonitorRole>(size_t(count), MonitorRole::Clock);
    // An index outside the list becomes 0, which keeps the write below in bounds.
    if (primary < 0 || primary >= count)
        primary = 0;
    std::vector<MonitorRole> roles(size_t(count),
                                   monitors == Monitors::PrimaryDark ? MonitorRole::Dark : MonitorRole::Desktop);
    // For PrimaryDark, three monitors and primary 1 the roles are Dark, Clock, Dark.
    roles[size_t(primary)] = MonitorRole::Clock;
    return roles;
}

}  // namespace settings
