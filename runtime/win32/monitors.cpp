#include "runtime/win32/monitors.h"

#include "runtime/win32/services.h"

namespace rt::win32 {

namespace {
const wchar_t* const kClassName = L"shipclock monitors";
// The forms are made again once the message that told of the change has
// been answered: the system waits on the answer, and a form's start-up
// takes a while.
constexpr UINT kFollowMessage = WM_APP + 1;
}  // namespace

Win32Monitors::Win32Monitors()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Win32Monitors::windowProc;
    wc.hInstance = instance();
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);  // fails harmlessly once registered
    // Top-level and never shown: a message-only window hears no broadcast.
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance(),
                              nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, LONG_PTR(this));
}

Win32Monitors::~Win32Monitors()
{
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

std::vector<rt::Monitor> Win32Monitors::list() const
{
    std::vector<rt::Monitor> found;
    for (const MonitorInfo& m : monitors()) {
        rt::Monitor monitor;
        monitor.origin = m.origin;
        monitor.size = m.size;
        monitor.primary = m.primary;
        monitor.screen = screenInfo(m);
        found.push_back(monitor);
    }
    return found;
}

LRESULT CALLBACK Win32Monitors::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DISPLAYCHANGE) {
        PostMessageW(window, kFollowMessage, 0, 0);
        return 0;
    }
    if (message == kFollowMessage) {
        if (auto* self = reinterpret_cast<Win32Monitors*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            self && self->changed_)
            self->changed_();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace rt::win32
