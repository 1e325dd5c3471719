// The Windows headers as the Win32 platform includes them (Unicode calls,
// no min and max macros), and texts crossing between the clock's UTF-8 and
// the system's UTF-16.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace rt::win32 {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);
std::string narrow(const wchar_t* utf16, int length);

// The instance of the program file, whose resources hold the pictures.
inline HINSTANCE instance()
{
    return GetModuleHandleW(nullptr);
}

}  // namespace rt::win32
