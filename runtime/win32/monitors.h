// The monitors of the Windows desktop, followed: a hidden top-level window
// hears WM_DISPLAYCHANGE, which the system sends when a monitor comes or
// goes or a resolution changes.
#pragma once

#include <functional>
#include <vector>

#include "runtime/platform.h"
#include "runtime/win32/win32.h"

namespace rt::win32 {

class Win32Monitors final : public Monitors {
public:
    Win32Monitors();
    ~Win32Monitors() override;
    Win32Monitors(const Win32Monitors&) = delete;
    Win32Monitors& operator=(const Win32Monitors&) = delete;

    // The primary first. A window is tied to no monitor of Windows' own:
    // its place alone names the monitor.
    std::vector<rt::Monitor> list() const override;
    void onChanged(std::function<void()> changed) override { changed_ = std::move(changed); }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::function<void()> changed_;
    HWND window_ = nullptr;
};

}  // namespace rt::win32
