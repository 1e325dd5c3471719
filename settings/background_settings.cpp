#include "settings/background_settings.h"

#include "runtime/trimmed.h"

namespace settings {

namespace {

using rt::trimmed;

// A whole number from 1 to `most`, digits alone.
std::optional<int> parseCount(std::string_view text, int most)
{
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > most)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> parseIdleMinutes(std::string_view text)
{
    return parseCount(trimmed(text), kMaxIdleSeconds / kSecondsPerMinute);
}

std::optional<int> parseIdleAfter(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.back() == 's')
        return parseCount(text.substr(0, text.size() - 1), kMaxIdleSeconds);
    if (const auto minutes = parseIdleMinutes(text))
        return *minutes * kSecondsPerMinute;
    return std::nullopt;
}

BackgroundSettings settle(const BackgroundChoices& file, const BackgroundChoices& commandLine)
{
    BackgroundSettings settings;
    for (const BackgroundChoices* choices : {&file, &commandLine}) {
        if (choices->idleSeconds)
            settings.idleSeconds = *choices->idleSeconds;
        if (choices->bellsAllDay)
            settings.bellsAllDay = *choices->bellsAllDay;
    }
    return settings;
}

}  // namespace settings
