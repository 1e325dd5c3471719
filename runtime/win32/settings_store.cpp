/*
 * Keeps the bell and picture settings as values of one registry key. Reading opens the key, turns
 * each value into text and gives that text to the parsers of bells and display; a value that is
 * absent or not accepted leaves its choice unset. Writing turns the settings back into words and
 * sends them through one helper, which makes the key if needed. Both groups share the key under
 * different value names, so saving one leaves the other as it was.
 */
#include "runtime/win32/settings_store.h"

#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <optional>
#include <utility>

#include "runtime/win32/win32.h"

namespace rt::win32 {

namespace {
const wchar_t* const kKey = L"Software\\shipclock";
const wchar_t* const kEnabled = L"Enabled";
const wchar_t* const kQuietHours = L"QuietHours";
const wchar_t* const kVolume = L"Volume";
const wchar_t* const kWatches = L"Watches";
const wchar_t* const kNewYear = L"NewYear";
const wchar_t* const kMonitors = L"Monitors";
const wchar_t* const kNightBrightness = L"NightBrightness";
const wchar_t* const kDrift = L"Drift";
const char* const kKeyName = "HKEY_CURRENT_USER\\Software\\shipclock";
constexpr DWORD kLongestValue = 256;  // characters; anything longer is not a setting

// A value as text: a string as it is, a number in decimal.
std::optional<std::string> valueText(HKEY key, const wchar_t* name)
{
    DWORD type = 0;
    wchar_t text[kLongestValue + 1] = {};
    // One character is held back from the size told to the registry, so the zeroed buffer stays
    // terminated whatever arrives. A value of more than 512 bytes makes the query fail and counts
    // as absent.
    DWORD bytes = sizeof(text) - sizeof(wchar_t);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // The number's four bytes arrive in the character buffer and are copied out, not read through
    // a cast pointer. A REG_DWORD of 40 under Volume becomes "40" and goes to the same parser as a
    // string would.
    if (type == REG_DWORD && bytes == sizeof(DWORD)) {
        DWORD number = 0;
        std::memcpy(&number, text, sizeof(number));
        return std::to_string(number);
    }
    if (type != REG_SZ)
        return std::nullopt;
    // The registry gives back a string as it was stored, with or without its final null, and
    // counts in bytes. "dog" stored with its null is 8 bytes, so 4 characters, trimmed to 3.
    DWORD length = bytes / sizeof(wchar_t);
    while (length > 0 && text[length - 1] == L'\0')
        --length;
    return narrow(text, int(length));
}

// A switch: true or false, or a number as policies write switches.
std::optional<bool> switchOf(const std::string& text)
{
    // The words are tried first; 0 and 1 are the fallback, which also covers a REG_DWORD, since
    // valueText has turned it into digits. Other text gives no value, so the caller's choice stays
    // unset.
    if (const auto on = bells::parseEnabled(text))
        return on;
    if (text == "0" || text == "1")
        return text == "1";
    return std::nullopt;
}

bool setText(HKEY key, const wchar_t* name, const std::string& value)
{
    const std::wstring text = widen(value);
    // The size is in bytes and must count the final null: "true" is stored as 10 bytes.
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}
// Writes values as text into the key, making it when needed.
bool writeValues(std::initializer_list<std::pair<const wchar_t*, std::string>> values, std::string& error)
{
    HKEY key = nullptr;
    // An existing key is opened with its values kept, so only the names passed in are replaced.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        error = std::string("cannot open the registry key ") + kKeyName;
        return false;
    }
    // After the first failure the remaining values are skipped, while those already written stay
    // in the key.
    bool ok = true;
    for (const auto& [name, text] : values)
        ok = ok && setText(key, name, text);
    RegCloseKey(key);
    if (!ok)
        error = std::string("cannot write the registry key ") + kKeyName;
    return ok;
}
}  // namespace

bells::BellChoices readBellSettings()
{
    bells::BellChoices choices;
    HKEY key = nullptr;
    // A key that cannot be opened, as before the first save, gives choices that are all unset.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return choices;
    // An absent value skips the assignment and one not understood assigns an empty result, so both
    // end up unset. No warning is given here, unlike in readDisplaySettings.
    if (const auto text = valueText(key, kEnabled))
        choices.enabled = switchOf(*text);
    if (const auto text = valueText(key, kQuietHours))
        choices.quietHours = bells::QuietHours::parse(*text);
    if (const auto text = valueText(key, kVolume))
        choices.volume = bells::parseVolume(*text);
    if (const auto text = valueText(key, kWatches))
        choices.watches = bells::parseWatches(*text);
    if (const auto text = valueText(key, kNewYear))
        choices.newYear = switchOf(*text);
    RegCloseKey(key);
    return choices;
}

bool writeBellSettings(const bells::BellSettings& settings, std::string& error)
{
    // Each value is written in a form that readBellSettings takes back, under the same name.
    return writeValues({{kEnabled, settings.enabled ? "true" : "false"},
                        {kQuietHours, settings.quietHours.text()},
                        {kVolume, std::to_string(settings.volume)},
                        {kWatches, bells::watchesText(settings.watches)},
                        {kNewYear, settings.newYear ? "true" : "false"}},
                       error);
}

display::DisplayChoices readDisplaySettings(const std::function<void(const std::string&)>& warn)
{
    display::DisplayChoices choices;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return choices;
    // Used only to name the fallback in a warning; the choice itself stays unset.
    const display::DisplaySettings defaults;
    // An empty `warn` is allowed and makes a bad value pass silently.
    const auto bad = [&](const wchar_t* name, const std::string& value, const char* wants, const std::string& fallback) {
        if (warn)
            warn(std::string(kKeyName) + ": " + narrow(name, int(std::wcslen(name))) + "=" + value + " is not " +
                 wants + "; using " + fallback);
    };
    if (const auto text = valueText(key, kMonitors)) {
        // The result is tested before it is stored, so that text present but not understood is
        // reported, while an absent value is not.
        if (const auto monitors = display::parseMonitors(*text))
            choices.monitors = *monitors;
        else
            bad(kMonitors, *text, display::kMonitorsWords, display::monitorsText(defaults.monitors));
    }
    if (const auto text = valueText(key, kNightBrightness)) {
        if (const auto percent = display::parseNightBrightness(*text))
            choices.nightBrightness = *percent;
        else
            bad(kNightBrightness, *text, "a whole percentage from 10 to 100", std::to_string(defaults.nightBrightness));
    }
    if (const auto text = valueText(key, kDrift)) {
        // Accepts what switchOf accepts, in the same order. A REG_DWORD of 2 arrives as "2",
        // matches nothing and is reported.
        if (const auto drift = bells::parseEnabled(*text))
            choices.drift = *drift;
        else if (*text == "0" || *text == "1")
            choices.drift = *text == "1";
        else
            bad(kDrift, *text, "true or false", defaults.drift ? "true" : "false");
    }
    RegCloseKey(key);
    return choices;
}

bool writeDisplaySettings(const display::DisplaySettings& settings, std::string& error)
{
    return writeValues({{kMonitors, display::monitorsText(settings.monitors)},
                        {kNightBrightness, std::to_string(settings.nightBrightness)},
                        {kDrift, settings.drift ? "true" : "false"}},
                       error);
}

}  // namespace rt::win32
