/*
 * Keeps settings as values of one registry key under the current user. Reads open the key, copy
 * one value into a fixed buffer and have registryValueText turn it into text; writes create the
 * key if needed and pass each pair to setText. No handle outlives a call, and the section argument
 * is ignored throughout, so equal names in two sections would share one value.
 */
#include "programs/windows/settings_store.h"

#include "programs/windows/registry_value.h"
#include "runtime/win32/win32.h"

namespace programs::windows {

namespace {
const wchar_t* const kKey = L"Software\\shipclock";
const char* const kKeyName = "HKEY_CURRENT_USER\\Software\\shipclock";
constexpr DWORD kLongestValue = 256;  // characters; anything longer is not a setting

bool setText(HKEY key, const std::wstring& name, const std::string& value)
{
    // An empty text deletes the value, and one that was already absent counts as success.
    if (value.empty()) {
        const LSTATUS removed = RegDeleteValueW(key, name.c_str());
        return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
    }
    const std::string bytes = registryStringBytes(value);
    return RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.data()),
                          DWORD(bytes.size())) == ERROR_SUCCESS;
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
    // Room for 257 wide characters, 514 bytes; a longer value makes the query fail and reads as
    // nullopt, like an absent one.
    BYTE bytes[(kLongestValue + 1) * sizeof(wchar_t)] = {};  // and the ending NUL
    DWORD size = sizeof(bytes);
    const LSTATUS status = RegQueryValueExW(key, rt::win32::widen(name).c_str(), nullptr, &type, bytes, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    // The query has set size to the bytes it stored, so the unused rest of the buffer stays out.
    return registryValueText(type, std::string_view(reinterpret_cast<const char*>(bytes), size));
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
    // After the first failure the remaining values are skipped, but those already written stay:
    // nothing is rolled back.
    for (const auto& [name, text] : values)
        ok = ok && setText(key, rt::win32::widen(name), text);
    RegCloseKey(key);
    if (!ok)
        error = std::string("cannot write the registry key ") + kKeyName;
    return ok;
}

}  // namespace programs::windows
