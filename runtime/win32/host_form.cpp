/*
 * Keeps one form running inside another program's window and makes it anew when that window
 * settles at a different size. start() lays the form out and begins the watch; watch() then asks
 * for each next look itself, so a path that returns early ends the watching. Ending goes through
 * services_.end, which sets ended_, and from then on nothing is laid out or watched again.
 */
#include "runtime/win32/host_form.h"

#include "runtime/form.h"
#include "runtime/host_layout.h"
#include "runtime/win32/form_window.h"
#include "runtime/win32/services.h"
#include "runtime/win32/wake_up.h"
#include "runtime/win32/win32.h"

namespace rt::win32 {

namespace {
// How often the host's window is looked at: whether it is still there, and
// its size. A new size is laid out once it has held for one look.
constexpr int kWatchMs = 200;
}  // namespace

FormInHostWindow::FormInHostWindow(uint64_t host, Services services, MakeForm make)
    : host_(host), services_(std::move(services)), make_(std::move(make))
{
    // The capture takes the caller's end out of services_ before the wrapper is put in its place,
    // so the wrapper does not call itself. ended_ is set first, for the code still running if end
    // returns.
    services_.end = [this, end = std::move(services_.end)] {
        ended_ = true;
        if (end)
            end();
    };
}

FormInHostWindow::~FormInHostWindow() = default;

Size FormInHostWindow::hostSize() const
{
    RECT r{};
    if (!GetClientRect(HWND(uintptr_t(host_)), &r))
        return {};
    return Size{r.right - r.left, r.bottom - r.top};
}

bool FormInHostWindow::start()
{
    if (!IsWindow(HWND(uintptr_t(host_))))
        return false;
    lastSeen_ = hostSize();
    layOut(lastSeen_);
    if (ended_)
        return false;
    watch_ = std::make_unique<Win32WakeUp>([this] { watch(); });
    watch_->start(kWatchMs);
    return !ended_;
}

void FormInHostWindow::watch()
{
    if (!IsWindow(HWND(uintptr_t(host_)))) {
        if (services_.end)
            services_.end();
        return;
    }
    if (form_)
        static_cast<Win32FormWindow&>(form_->window()).followHost();
    const Size now = hostSize();
    // From 150x110 to 300x200: the first look only records 300x200 in lastSeen_, and the next,
    // finding it unchanged and not yet laid out for, lays it out. An empty size is passed over.
    if (now == lastSeen_ && now != laidOutFor_ && !now.isEmpty())
        layOut(now);
    lastSeen_ = now;
    if (!ended_)
        watch_->start(kWatchMs);
}

void FormInHostWindow::layOut(Size window)
{
    if (ended_)
        return;
    // The old form goes first, so that two never share the host's window.
    form_.reset();
    laidOutFor_ = window;
    const Monitor monitor = monitorOf(host_);
    const HostFrame frame = hostFrame(window, monitor.size);
    ScreenInfo screen = screenInfo(monitor);
    screen.pixelWidth = frame.screen.width;
    screen.pixelHeight = frame.screen.height;
    // Built for each layout, as the screen differs each time; services_ itself stays whole for the
    // next one. The cast gives both branches one reference type.
    Services services{services_.platform, services_.clock, services_.locale,
                      frame.preview ? static_cast<SoundPlayer&>(silent_) : services_.sound,
                      screen, services_.appPath, services_.end};
    form_ = make_(std::move(services));
    form_->hostIn(host_, window);
    form_->run();
}

}  // namespace rt::win32
