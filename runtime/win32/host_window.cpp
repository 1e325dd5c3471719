/*
 * Looks up another program's window by its id and polls it, telling of changes through callbacks.
 * The constructor takes the first origin and size, so the first look has something true to compare
 * with. Each look measures again, stores the result, asks for the next look and then calls what
 * applies.
 */
#include "runtime/win32/host_window.h"

#include <charconv>
#include <system_error>

#include "runtime/win32/wake_up.h"

namespace rt::win32 {

namespace {
// How often the host's window is looked at.
constexpr int kWatchMs = 200;

Point originOf(HWND window)
{
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    return Point{corner.x, corner.y};
}

Size sizeOf(HWND window)
{
    RECT r{};
    if (!GetClientRect(window, &r))
        return {};
    return Size{r.right - r.left, r.bottom - r.top};
}
}  // namespace

std::unique_ptr<Win32HostWindow> Win32HostWindow::open(const HostRequest& request, std::string& error)
{
    const std::string written = request.windowId.value_or("");
    uint64_t window = 0;
    // Parsing stops at the first character that is no digit, so "12ab" leaves end short of the
    // text's end and is refused, as is "0x1F", which stops after the 0. A number too large for 64
    // bits comes back as an error.
    const auto [end, failed] = std::from_chars(written.data(), written.data() + written.size(), window);
    if (written.empty() || failed != std::errc() || end != written.data() + written.size()) {
        error = "cannot read the window id \"" + written + "\": give it in decimal";
        return nullptr;
    }
    const HWND handle = HWND(uintptr_t(window));
    if (!IsWindow(handle)) {
        error = "there is no window " + written;
        return nullptr;
    }
    return std::unique_ptr<Win32HostWindow>(new Win32HostWindow(handle));
}

Win32HostWindow::Win32HostWindow(HWND window)
    : window_(window), origin_(originOf(window)), size_(sizeOf(window)),
      watch_(std::make_unique<Win32WakeUp>([this] { look(); }))
{
    watch_->start(kWatchMs);
}

Win32HostWindow::~Win32HostWindow() = default;

void Win32HostWindow::look()
{
    // No further look is asked for here, so gone_ is called at most once.
    if (!IsWindow(window_)) {
        if (gone_)
            gone_();
        return;
    }
    const Point origin = originOf(window_);
    const Size size = sizeOf(window_);
    const bool moved = origin != origin_;
    const bool resized = size != size_;
    // Stored before the callbacks run, so that origin() and size() already give the new values
    // inside them.
    origin_ = origin;
    size_ = size;
    // Either may end the program or make the clock anew: the next look is
    // asked for first.
    watch_->start(kWatchMs);
    if (moved && moved_)
        moved_();
    if (resized && resized_)
        resized_();
}

}  // namespace rt::win32
