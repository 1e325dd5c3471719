/*
 * Wraps the Win32 calls that surround the program's windows: command line, COM, message loop,
 * message box and exit. The loop stops when WM_QUIT arrives or GetMessageW fails, and either way
 * it goes through endProcess, so nothing written after runEventLoop runs.
 */
#include "runtime/win32/app.h"

#include "runtime/win32/win32.h"

#include <objbase.h>
#include <shellapi.h>

#include <cstdio>

#include "runtime/win32/services.h"

namespace rt::win32 {

namespace {
const wchar_t* const kProgramName = L"shipclock";
}  // namespace

std::vector<std::string> arguments()
{
    std::vector<std::string> out;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words)
        return out;
    for (int i = 1; i < count; ++i)
        out.push_back(narrow(words[i], int(wcslen(words[i]))));
    // The words and the array pointing to them are one block, so one LocalFree releases both.
    LocalFree(words);
    return out;
}

void startUp()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void runEventLoop()
{
    MSG message;
    int status = 0;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            status = int(message.wParam);
            break;
        }
        // GetMessageW returns -1 on failure, which a plain truth test would take for a message.
        if (got < 0)
            break;
        TranslateMessage(&message);  // key presses become the characters they make
        DispatchMessageW(&message);
    }
    endProcess(status);
}

void endProcess(int status)
{
    std::fflush(nullptr);
    ExitProcess(UINT(status));
}

void showMessage(const std::string& text, bool error)
{
    MessageBoxW(nullptr, widen(text).c_str(), kProgramName,
                MB_OK | MB_SETFOREGROUND | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

int primaryDpi()
{
    for (const MonitorInfo& m : monitors())
        if (m.primary)
            return m.dpi;
    return 96;
}

}  // namespace rt::win32
