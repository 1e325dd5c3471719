// Stands in for the Display settings' preview under Wine: an ordinary
// window of a given size whose handle a screen saver is given with /p.
//
//   preview_host.exe LEFT TOP WIDTH HEIGHT
//
// Prints the window's handle in decimal on its own line, then obeys lines
// on its standard input:
//   "size W H"  resizes the window;
//   "windows"   prints "child|owned HANDLE PROCESS LEFT TOP WIDTH HEIGHT
//               VISIBLE" for each child window and each window it owns,
//               placed against its own top left, and then "end PROCESS"
//               with its own process;
//   "close"     destroys the window, and so ends the program.
// Its own colour, magenta, is nothing the clock paints: what still shows it
// was not drawn over.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr COLORREF kHostColour = RGB(255, 0, 255);
constexpr UINT kResize = WM_APP + 1;
constexpr UINT kClose = WM_APP + 2;
constexpr UINT kListWindows = WM_APP + 3;
constexpr wchar_t kClassName[] = L"ShipclockTestPreviewHost";
constexpr wchar_t kTitle[] = L"preview host";

void printWindow(const char* kind, HWND host, HWND shown)
{
    RECT r;
    GetWindowRect(shown, &r);
    MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&r), 2);
    DWORD process = 0;
    GetWindowThreadProcessId(shown, &process);
    std::printf("%s %llu %lu %ld %ld %ld %ld %d\n", kind,
                static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(shown)), process, r.left, r.top,
                r.right - r.left, r.bottom - r.top, IsWindowVisible(shown) ? 1 : 0);
}

BOOL CALLBACK printOwned(HWND candidate, LPARAM host)
{
    if (GetWindow(candidate, GW_OWNER) == reinterpret_cast<HWND>(host))
        printWindow("owned", reinterpret_cast<HWND>(host), candidate);
    return TRUE;
}

void listWindows(HWND window)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        printWindow("child", window, child);
    EnumWindows(printOwned, reinterpret_cast<LPARAM>(window));
    std::printf("end %lu\n", GetCurrentProcessId());
    std::fflush(stdout);
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kResize:
        SetWindowPos(window, nullptr, 0, 0, int(wParam), int(lParam), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case kClose:
        DestroyWindow(window);
        return 0;
    case kListWindows:
        listWindows(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Reads the test's commands and hands them to the window's thread: only
// that thread may resize or destroy its window.
DWORD WINAPI readCommands(void* param)
{
    HWND window = static_cast<HWND>(param);
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    char line[128];
    size_t used = 0;
    for (;;) {
        char c;
        DWORD got = 0;
        if (!ReadFile(in, &c, 1, &got, nullptr) || got == 0)
            break;
        if (c != '\n') {
            if (used + 1 < sizeof line)
                line[used++] = c;
            continue;
        }
        line[used] = '\0';
        used = 0;
        int width = 0, height = 0;
        if (std::sscanf(line, "size %d %d", &width, &height) == 2)
            PostMessageW(window, kResize, WPARAM(width), LPARAM(height));
        else if (std::strncmp(line, "windows", 7) == 0)
            PostMessageW(window, kListWindows, 0, 0);
        else if (std::strncmp(line, "close", 5) == 0)
            PostMessageW(window, kClose, 0, 0);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: preview_host LEFT TOP WIDTH HEIGHT\n");
        return 2;
    }
    const int left = std::atoi(argv[1]), top = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = hostProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = CreateSolidBrush(kHostColour);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    // A popup has no frame: its client area is the whole window, where the
    // test expects it.
    HWND window = CreateWindowExW(0, kClassName, kTitle, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, left, top, width,
                                  height, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window) {
        std::fprintf(stderr, "preview_host: cannot create the window (%lu)\n", GetLastError());
        return 1;
    }
    UpdateWindow(window);
    std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)));
    std::fflush(stdout);
    CloseHandle(CreateThread(nullptr, 0, readCommands, window, 0, nullptr));

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
