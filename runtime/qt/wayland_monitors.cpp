/*
 * Turns the outputs the display knows into the form runtime's monitors. Nothing is stored here:
 * list() reads the outputs afresh each time, and onChanged() tells the caller when to ask again.
 */
#include "runtime/qt/wayland_monitors.h"

#include "runtime/qt/wayland_display.h"

namespace rt::qt {

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr double kLogicalDotsPerInch = 96.0;
}  // namespace

ScreenInfo screenInfoOf(const WaylandOutput& output)
{
    ScreenInfo info;
    const QRect layout = output.layout();
    info.pixelWidth = layout.width();
    info.pixelHeight = layout.height();
    // 1440 / 96 = 15 twips a pixel at every scale, as the sizes above are logical pixels.
    info.twipsPerPixel = kTwipsPerInch / kLogicalDotsPerInch;
    info.devicePixelRatio = output.scale;
    return info;
}

WaylandMonitors::WaylandMonitors(WaylandDisplay& display) : display_(display) {}

std::vector<Monitor> WaylandMonitors::list() const
{
    std::vector<Monitor> found;
    for (const WaylandOutput* output : display_.outputs()) {
        Monitor m;
        // The output's address, which WaylandDisplay::output() takes back while that output is
        // there.
        m.handle = uintptr_t(output);
        const QRect layout = output->layout();
        m.origin = Point{layout.x(), layout.y()};
        m.size = Size{layout.width(), layout.height()};
        m.primary = found.empty();
        m.screen = screenInfoOf(*output);
        found.push_back(m);
    }
    return found;
}

void WaylandMonitors::onChanged(std::function<void()> changed)
{
    // The display holds one callback, so a later one replaces it.
    display_.onOutputsChanged(std::move(changed));
}

}  // namespace rt::qt
