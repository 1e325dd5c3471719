// The window of the Display settings' preview the clock draws into, looked
// at every little while: whether it is still there, its size and where it
// lies (Windows tells no other program of these).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/host_request.h"
#include "runtime/platform.h"
#include "runtime/win32/win32.h"

namespace rt::win32 {

class Win32WakeUp;

class Win32HostWindow final : public HostWindow {
public:
    // The window the request's --window-id names, in decimal, as the
    // system's "/p HWND" does. Nullptr and an error text when the id cannot
    // be read or no such window exists.
    static std::unique_ptr<Win32HostWindow> open(const HostRequest& request, std::string& error);
    ~Win32HostWindow() override;
    Win32HostWindow(const Win32HostWindow&) = delete;
    Win32HostWindow& operator=(const Win32HostWindow&) = delete;

    uint64_t id() const override { return uint64_t(uintptr_t(window_)); }
    // Of the window's client area.
    Point origin() const override { return origin_; }
    Size size() const override { return size_; }
    void onResized(std::function<void()> resized) override { resized_ = std::move(resized); }
    void onMoved(std::function<void()> moved) override { moved_ = std::move(moved); }
    void onGone(std::function<void()> gone) override { gone_ = std::move(gone); }

private:
    explicit Win32HostWindow(HWND window);
    void look();

    HWND window_;
    Point origin_;
    Size size_;
    std::unique_ptr<Win32WakeUp> watch_;
    std::function<void()> resized_;
    std::function<void()> moved_;
    std::function<void()> gone_;
};

}  // namespace rt::win32
