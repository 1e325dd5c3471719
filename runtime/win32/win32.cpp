/*
 * Converts texts by calling the system twice: first without a buffer to learn the length, then to
 * fill a string of just that size.
 */
#include "runtime/win32/win32.h"

namespace rt::win32 {

std::wstring widen(const std::string& utf8)
{
    // The system call fails on a length of 0, so an empty text returns before it.
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(const wchar_t* utf16, int length)
{
    if (length <= 0)
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16, length, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16, length, out.data(), n, nullptr, nullptr);
    return out;
}

std::string narrow(const std::wstring& utf16)
{
    return narrow(utf16.data(), int(utf16.size()));
}

}  // namespace rt::win32
