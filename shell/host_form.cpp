/*
 * Fits one form to a host's window and makes it anew when the window's size has settled. start()
 * lays out at once; a later resize only starts the settle_ wake-up, which runs layOut. That drops
 * the old form, finds the monitor and builds a form for a screen worked out from the window. Forms
 * end through the wrapped services_.end, which sets ended_ and so stops further layouts.
 */
#include "shell/host_form.h"

#include <cmath>
#include <cstdint>

#include "runtime/form.h"
#include "runtime/host_layout.h"
#include "runtime/scheduler.h"

namespace shell {

namespace {
// How long the window's size must hold before the clock is laid out again.
constexpr int kSettleMs = 150;

double ratioOf(const rt::ScreenInfo& screen)
{
    return screen.devicePixelRatio > 0 ? screen.devicePixelRatio : 1.0;
}

int64_t overlap(int start, int length, int otherStart, int otherLength)
{
    // Spans 0 to 100 and 80 to 200 share 100 - 80 = 20; spans apart give a negative difference,
    // counted as 0.
    return std::max(0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}
}  // namespace

const rt::Monitor* monitorUnder(const std::vector<rt::Monitor>& monitors, rt::Point origin, rt::Size size)
{
    const rt::Monitor* best = nullptr;
    // Starting below zero lets the first monitor win even with no overlap, so nullptr comes back
    // only for an empty list; on a tie the earlier one stays.
    int64_t bestArea = -1;
    const double centreX = origin.x + size.width / 2.0, centreY = origin.y + size.height / 2.0;
    for (const rt::Monitor& m : monitors) {
        const double ratio = ratioOf(m.screen);
        // The window is in device pixels, so the monitor is scaled to match: 1280 wide at ratio
        // 1.5 is 1920.
        const int left = int(std::lround(m.origin.x * ratio)), top = int(std::lround(m.origin.y * ratio));
        const int width = int(std::lround(m.size.width * ratio)), height = int(std::lround(m.size.height * ratio));
        if (centreX >= left && centreX < left + width && centreY >= top && centreY < top + height)
            return &m;
        const int64_t area =
            overlap(left, width, origin.x, size.width) * overlap(top, height, origin.y, size.height);
        if (area > bestArea) {
            bestArea = area;
            best = &m;
        }
    }
    return best;
}

FormInHostWindow::FormInHostWindow(rt::HostWindow& host, const rt::Monitors& monitors, rt::Services services, MakeForm make,
                                   std::function<void()> ringing)
    : host_(host), monitors_(monitors), services_(std::move(services)), make_(std::move(make)),
      ringing_(std::move(ringing))
{
    services_.end = [this, end = std::move(services_.end)] {
        ended_ = true;
        if (end)
            end();
    };
    settle_ = services_.platform.scheduler().makeWakeUp([this] { layOut(); });
    host_.onResized([this] { resized(); });
    host_.onMoved([this] {
        if (form_)
            form_->window().followHost();
    });
    host_.onGone([this] { end(); });
}

FormInHostWindow::~FormInHostWindow()
{
    // The callbacks hold this, so they must not stay with a host that outlives it.
    host_.onResized({});
    host_.onMoved({});
    host_.onGone({});
}

bool FormInHostWindow::start()
{
    layOut();
    return !ended_;
}

void FormInHostWindow::end()
{
    if (form_)
        form_->End();
    else if (services_.end)
        services_.end();
}

void FormInHostWindow::resized()
{
    if (!ended_)
        settle_->start(kSettleMs);
}

void FormInHostWindow::layOut()
{
    const rt::Size window = host_.size();
    // A window dragged back to its old size keeps its form, and so does one that has become empty.
    if (ended_ || window == laidOutFor_ || window.isEmpty())
        return;
    // The old form goes before the new one is made, so the two are never in the host's window
    // together.
    form_.reset();
    laidOutFor_ = window;
    const std::vector<rt::Monitor> monitors = monitors_.list();
    const rt::Monitor* monitor = monitorUnder(monitors, host_.origin(), window);
    rt::ScreenInfo screen = monitor ? monitor->screen : services_.screen;
    const double ratio = ratioOf(screen);
    const rt::Size monitorPixels =
        monitor ? rt::Size{int(std::lround(monitor->size.width * ratio)), int(std::lround(monitor->size.height * ratio))}
                : rt::Size{};
    const rt::HostFrame frame = hostFrame(window, monitorPixels);
    // The frame is in device pixels and the form's screen is not: 1920 at ratio 1.5 becomes 1280.
    screen.pixelWidth = int(std::lround(frame.screen.width / ratio));
    screen.pixelHeight = int(std::lround(frame.screen.height / ratio));
    // A preview never rings.
    if (!frame.preview && ringing_)
        ringing_();
    rt::Services services{services_.platform, services_.clock, services_.locale,
                      frame.preview ? static_cast<rt::SoundPlayer&>(silent_) : services_.sound,
                      screen, services_.appPath, services_.end, services_.mayEnd};
    form_ = make_(std::move(services));
    form_->hostIn(host_.id(), rt::Size{int(std::lround(window.width / ratio)), int(std::lround(window.height / ratio))});
    form_->run();
}

}  // namespace shell
