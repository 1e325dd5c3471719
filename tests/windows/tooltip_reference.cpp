// The system's tooltip of a text, shown by the tests' own program under
// Wine, for another program's tooltip to be compared with pixel for pixel:
//
//   tooltip_reference.exe LEFT TOP TEXT
//
// shows a tooltip holding TEXT with its top left at LEFT, TOP on the
// desktop, of the same styles as the clock's, until the program is ended.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>

int main()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 4) {
        std::fprintf(stderr, "usage: tooltip_reference LEFT TOP TEXT\n");
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance,
                               nullptr);
    if (!owner || !tip) {
        std::fprintf(stderr, "tooltip_reference: cannot create the tooltip (%lu)\n", GetLastError());
        return 1;
    }
    // A tracking tool is shown where it is told, at once and for good.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = owner;
    tool.uId = 1;
    tool.lpszText = argv[3];
    SendMessageW(tip, TTM_ADDTOOLW, 0, LPARAM(&tool));
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(std::wcstol(argv[1], nullptr, 10), std::wcstol(argv[2], nullptr, 10)));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, LPARAM(&tool));
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
