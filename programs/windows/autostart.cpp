#include "programs/windows/autostart.h"

#include <cwchar>

#include "runtime/win32/services.h"
#include "runtime/win32/win32.h"

namespace programs::windows {

namespace {

const wchar_t* const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* const kRunValue = L"shipclock";
const wchar_t* const kRingerFile = L"shipclock.exe";

std::string reason(LSTATUS status)
{
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   DWORD(status), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring said = text ? text : L"";
    LocalFree(text);
    while (!said.empty() && std::wcschr(L"\r\n .", said.back()))
        said.pop_back();
    return "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run: " +
           (said.empty() ? "error " + std::to_string(status) : rt::win32::narrow(said));
}

}  // namespace

std::wstring ringerProgram(std::string& error)
{
    const std::wstring self = rt::win32::widen(rt::win32::programFile());
    const size_t dot = self.find_last_of(L'.');
    if (!self.empty() && (dot == std::wstring::npos || _wcsicmp(self.c_str() + dot, L".scr") != 0))
        return self;
    const std::wstring beside = rt::win32::widen(rt::win32::programFolder()) + L"\\" + kRingerFile;
    const DWORD attributes = GetFileAttributesW(beside.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return beside;
    error = "no shipclock.exe beside the screen saver (" + rt::win32::narrow(beside) + ")";
    return {};
}

std::wstring ringerCommand(const std::wstring& program)
{
    return L"\"" + program + L"\" /bells";
}

bool setStartWithSession(std::string& error)
{
    const std::wstring program = ringerProgram(error);
    if (program.empty())
        return false;
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        const std::wstring command = ringerCommand(program);
        status = RegSetValueExW(key, kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                DWORD((command.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS)
        error = reason(status);
    return status == ERROR_SUCCESS;
}

bool removeStartWithSession(std::string& error)
{
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key);
    if (status == ERROR_FILE_NOT_FOUND)
        return true;
    if (status == ERROR_SUCCESS) {
        status = RegDeleteValueW(key, kRunValue);
        RegCloseKey(key);
    }
    if (status == ERROR_FILE_NOT_FOUND)
        return true;
    if (status != ERROR_SUCCESS)
        error = reason(status);
    return status == ERROR_SUCCESS;
}

}  // namespace programs::windows
