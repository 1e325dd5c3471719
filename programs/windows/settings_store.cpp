#include "programs/windows/settings_store.h"

#include <cstring>

#include "runtime/win32/win32.h"

namespace programs::windows {

using rt::win32::narrow;
using rt::win32::widen;

namespace {
const wchar_t* const kKey = L"Software\\shipclock";
const char* const kKeyName = "HKEY_CURRENT_USER\\Software\\shipclock";
constexpr DWORD kLongestValue = 256;  // characters; anything longer is not a setting

bool setText(HKEY key, const std::wstring& name, const std::string& value)
{
    if (value.empty()) {
        const LSTATUS removed = RegDeleteValueW(key, name.c_str());
        return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
    }
    const std::wstring text = rt::win32::widen(value);
    return RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}
}  // namespace

std::string Win32SettingsStore::place() const
{
    return kKeyName;
}

std::string Win32SettingsStore::keyName(const std::string&, const std::string& name) const
{
    return name;
}

std::optional<std::string> Win32SettingsStore::value(const std::string&, const std::string& name) const
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    wchar_t text[kLongestValue + 1] = {};
    DWORD bytes = sizeof(text) - sizeof(wchar_t);
    const LSTATUS status =
        RegQueryValueExW(key, rt::win32::widen(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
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
    return rt::win32::narrow(text, int(length));
}

std::vector<std::string> Win32SettingsStore::names(const std::string&) const
{
    return {};
}

std::string Win32SettingsStore::switchText(std::string text) const
{
    if (text == "1")
        return "true";
    if (text == "0")
        return "false";
    return text;
}

bool Win32SettingsStore::write(const std::string&, const std::vector<std::pair<std::string, std::string>>& values,
                          std::string& error)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        error = std::string("cannot open the registry key ") + kKeyName;
        return false;
    }
    bool ok = true;
    for (const auto& [name, text] : values)
        ok = ok && setText(key, rt::win32::widen(name), text);
    RegCloseKey(key);
    if (!ok)
        error = std::string("cannot write the registry key ") + kKeyName;
    return ok;
}

}  // namespace programs::windows
