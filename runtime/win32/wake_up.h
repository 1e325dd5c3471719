// The system timer under the scheduler on Windows: a message-only window
// that SetTimer wakes, stopped again at its first tick.
#pragma once

#include <functional>

#include "runtime/system.h"
#include "runtime/win32/win32.h"

namespace rt::win32 {

class Win32WakeUp final : public WakeUp {
public:
    explicit Win32WakeUp(std::function<void()> woken);
    ~Win32WakeUp() override;
    Win32WakeUp(const Win32WakeUp&) = delete;
    Win32WakeUp& operator=(const Win32WakeUp&) = delete;

    void start(int ms) override;
    void stop() override;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::function<void()> woken_;
    HWND window_ = nullptr;
};

}  // namespace rt::win32
