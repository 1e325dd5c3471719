/*
 * Reads, writes and merges the bells' settings. Quiet hours are held as two minutes of the day:
 * parse makes them from two clock times, text writes them in a form that parse takes back, and
 * contains tests a second of the day against them. The other parsers trim the text and give
 * nullopt for what they don't know. settle lays the file's choices, then the command line's, over
 * the defaults.
 */
#include "settings/bell_settings.h"

#include <cstdio>

#include "runtime/is_word.h"
#include "runtime/trimmed.h"

namespace settings {

namespace {

constexpr int kSecondsPerMinute = 60;

using rt::isWord;
using rt::trimmed;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "H:MM" or "HH:MM" as minutes since midnight.
std::optional<int> parseClockTime(std::string_view text)
{
    // A colon at 1 or 2 with exactly two characters after it keeps the indexing below in bounds:
    // "7:05" has it at 1 and is 4 long.
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 1 || colon > 2 || text.size() != colon + 3)
        return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != colon && !isDigit(text[i]))
            return std::nullopt;
    int hours = 0;
    for (size_t i = 0; i < colon; ++i)
        hours = hours * 10 + (text[i] - '0');
    const int minutes = (text[colon + 1] - '0') * 10 + (text[colon + 2] - '0');
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    // "22:30" gives 22 * 60 + 30 = 1350.
    return hours * 60 + minutes;
}

}  // namespace

bool QuietHours::contains(int secondOfDay) const
{
    // With equal times the last return would be true all day, so this case is answered first.
    if (none())
        return false;
    const int start = from * kSecondsPerMinute;
    const int end = to * kSecondsPerMinute;
    if (from < to)
        return secondOfDay >= start && secondOfDay < end;
    // 22:00-07:00 gives start 79200 and end 25200: 23:00 (82800) passes the first test, 06:00
    // (21600) the second, noon (43200) neither.
    return secondOfDay >= start || secondOfDay < end;  // across midnight
}

std::string QuietHours::text() const
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d-%02d:%02d", from / 60, from % 60, to / 60, to % 60);
    return buffer;
}

std::optional<QuietHours> QuietHours::parse(std::string_view text)
{
    text = trimmed(text);
    if (text.empty())
        return QuietHours{};
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const auto from = parseClockTime(trimmed(text.substr(0, dash)));
    const auto to = parseClockTime(trimmed(text.substr(dash + 1)));
    if (!from || !to)
        return std::nullopt;
    // Equal times all become 00:00-00:00, so that the defaulted == finds one "none" equal to
    // another.
    if (*from == *to)
        return QuietHours{};
    return QuietHours{*from, *to};
}

std::optional<int> parseVolume(std::string_view text)
{
    text = trimmed(text);
    // Leading zeros count toward the three digits: "050" is 50, "0050" is refused.
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < kMinVolume || value > kMaxVolume)
        return std::nullopt;
    return value;
}

std::optional<bool> parseEnabled(std::string_view text)
{
    text = trimmed(text);
    if (isWord(text, "true"))
        return true;
    if (isWord(text, "false"))
        return false;
    return std::nullopt;
}

std::optional<Watches> parseWatches(std::string_view text)
{
    text = trimmed(text);
    if (isWord(text, "continuous"))
        return Watches::Continuous;
    if (isWord(text, "dog"))
        return Watches::Dog;
    return std::nullopt;
}

const char* watchesText(Watches watches)
{
    return watches == Watches::Dog ? "dog" : "continuous";
}

BellSettings settle(const BellChoices& file, const BellChoices& commandLine)
{
    BellSettings settings;
    for (const BellChoices* choices : {&file, &commandLine}) {
        if (choices->enabled)
            settings.enabled = *choices->enabled;
        if (choices->quietHours)
            settings.quietHours = *choices->quietHours;
        if (choices->volume)
            settings.volume = *choices->volume;
        if (choices->watches)
            settings.watches = *choices->watches;
        if (choices->newYear)
            settings.newYear = *choices->newYear;
    }
    return settings;
}

}  // namespace settings
