/*
 * Reads the texts of the background clock's settings and merges the values given in the file and
 * on the command line. The parsers trim blanks and give nullopt for a bad text; the numbers go
 * through parseCount, which holds them to their limits. settle starts from the defaults and lays
 * the file's values, then the command line's, over them.
 */
#include "settings/background_settings.h"

#include "runtime/is_word.h"
#include "runtime/shown_text.h"
#include "runtime/trimmed.h"

namespace settings {

namespace {

using rt::isWord;
using rt::trimmed;

// A whole number from `least` to `most`, digits alone.
std::optional<int> parseCount(std::string_view text, int most, int least = 1)
{
    // At most six digits keep the value below 1000000, so the int cannot overflow; a day's 86400
    // seconds need five.
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < least || value > most)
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
    // "90s" gives 90, and "2" gives 2 * 60 = 120. "90 s" is refused, as the rest is not trimmed
    // again.
    if (!text.empty() && text.back() == 's')
        return parseCount(text.substr(0, text.size() - 1), kMaxIdleSeconds);
    if (const auto minutes = parseIdleMinutes(text))
        return *minutes * kSecondsPerMinute;
    return std::nullopt;
}

std::optional<LockChoice> parseLock(std::string_view text)
{
    text = trimmed(text);
    // Comparing with lockText keeps reading and writing on the same words.
    for (LockChoice choice : {LockChoice::Desktop, LockChoice::Always, LockChoice::Never})
        if (isWord(text, lockText(choice)))
            return choice;
    return std::nullopt;
}

const char* lockText(LockChoice choice)
{
    switch (choice) {
    case LockChoice::Always:
        return "always";
    case LockChoice::Never:
        return "never";
    case LockChoice::Desktop:
        break;
    }
    return "desktop";
}

std::optional<int> parseScreenOffMinutes(std::string_view text)
{
    return parseCount(trimmed(text), kMaxIdleSeconds / kSecondsPerMinute, 0);
}

std::optional<std::string> parseLockCommand(std::string_view text)
{
    text = trimmed(text);
    if (!rt::isOneLine(text))
        return std::nullopt;
    return std::string(text);
}

BackgroundSettings settle(const BackgroundChoices& file, const BackgroundChoices& commandLine)
{
    BackgroundSettings settings;
    for (const BackgroundChoices* choices : {&file, &commandLine}) {
        if (choices->idleSeconds)
            settings.idleSeconds = *choices->idleSeconds;
        if (choices->bellsAllDay)
            settings.bellsAllDay = *choices->bellsAllDay;
        if (choices->lock)
            settings.lock = *choices->lock;
        // An empty command is a given value too: on the command line it clears the file's.
        if (choices->lockCommand)
            settings.lockCommand = *choices->lockCommand;
        if (choices->screenOffSeconds)
            settings.screenOffSeconds = *choices->screenOffSeconds;
    }
    return settings;
}

}  // namespace settings
