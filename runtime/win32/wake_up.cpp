/*
 * Turns SetTimer into a single-shot callback. start arms one timer on a message-only window; its
 * WM_TIMER, which comes through the message loop of the thread that made the window, disarms it
 * and calls woken_. windowProc is static and finds its object through the pointer kept in
 * GWLP_USERDATA.
 */
#include "runtime/win32/wake_up.h"

namespace rt::win32 {

namespace {
const wchar_t* const kClassName = L"shipclock wake-up";
constexpr UINT_PTR kTimerId = 1;

void registerClass(WNDPROC proc)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = instance();
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);  // fails harmlessly once registered
}
}  // namespace

Win32WakeUp::Win32WakeUp(std::function<void()> woken) : woken_(std::move(woken))
{
    registerClass(&Win32WakeUp::windowProc);
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance(), nullptr);
    // Messages sent during CreateWindowExW come before this pointer is stored; that does no harm,
    // as windowProc reads it for timer ticks alone.
    SetWindowLongPtrW(window_, GWLP_USERDATA, LONG_PTR(this));
}

Win32WakeUp::~Win32WakeUp()
{
    if (window_) {
        KillTimer(window_, kTimerId);
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void Win32WakeUp::start(int ms)
{
    // SetTimer raises anything under its minimum to the minimum; a timer set
    // again replaces the one before.
    SetTimer(window_, kTimerId, UINT(ms < 0 ? 0 : ms), nullptr);
}

void Win32WakeUp::stop()
{
    KillTimer(window_, kTimerId);
}

LRESULT CALLBACK Win32WakeUp::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kTimerId) {
        // Killed before the call, so that woken_ may call start and keep its new timer.
        KillTimer(window, kTimerId);  // single-shot
        if (auto* self = reinterpret_cast<Win32WakeUp*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            self->woken_();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace rt::win32
