#include "runtime/win32/settings_store.h"

#include <cstring>
#include <optional>

#include "runtime/win32/win32.h"

namespace rt::win32 {

namespace {
const wchar_t* const kKey = L"Software\\shipclock";
const wchar_t* const kEnabled = L"Enabled";
const wchar_t* const kQuietHours = L"QuietHours";
const wchar_t* const kVolume = L"Volume";
const wchar_t* const kWatches = L"Watches";
const wchar_t* const kNewYear = L"NewYear";
constexpr DWORD kLongestValue = 256;  // characters; anything longer is not a setting

// A value as text: a string as it is, a number in decimal.
std::optional<std::string> valueText(HKEY key, const wchar_t* name)
{
    DWORD type = 0;
    wchar_t text[kLongestValue + 1] = {};
    DWORD bytes = sizeof(text) - sizeof(wchar_t);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    if (type == REG_DWORD && bytes == sizeof(DWORD)) {
        DWORD number = 0;
        std::memcpy(&number, text, sizeof(number));
        return std::to_string(number);
    }
    if (type != REG_SZ)
        return std::nullopt;
    DWORD length = bytes / sizeof(wchar_t);
    while (length > 0 && text[length - 1] == L'\0')
        --length;
    return narrow(text, int(length));
}

// A switch: true or false, or a number as policies write switches.
std::optional<bool> switchOf(const std::string& text)
{
    if (const auto on = bells::parseEnabled(text))
        return on;
    if (text == "0" || text == "1")
        return text == "1";
    return std::nullopt;
}

bool setText(HKEY key, const wchar_t* name, const std::string& value)
{
    const std::wstring text = widen(value);
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}
}  // namespace

bells::BellChoices readBellSettings()
{
    bells::BellChoices choices;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return choices;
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
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        error = "cannot open the registry key HKEY_CURRENT_USER\\Software\\shipclock";
        return false;
    }
    const bool ok = setText(key, kEnabled, settings.enabled ? "true" : "false") &&
                    setText(key, kQuietHours, settings.quietHours.text()) &&
                    setText(key, kVolume, std::to_string(settings.volume)) &&
                    setText(key, kWatches, bells::watchesText(settings.watches)) &&
                    setText(key, kNewYear, settings.newYear ? "true" : "false");
    RegCloseKey(key);
    if (!ok)
        error = "cannot write the registry key HKEY_CURRENT_USER\\Software\\shipclock";
    return ok;
}

}  // namespace rt::win32
