/*
 * Reads string resources in place and copies them out as wide strings.
 */
#include "programs/windows/texts.h"

namespace programs::windows {

std::wstring loadText(UINT id)
{
    const wchar_t* text = nullptr;
    // With size 0, LoadStringW returns a pointer into the resource, not NUL-terminated, so n
    // bounds the copy.
    const int n = LoadStringW(rt::win32::instance(), id, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 ? std::wstring(text, size_t(n)) : std::wstring();
}

}  // namespace programs::windows
