/*
 * Runs a form inside a window that belongs to a host, building it anew whenever that window's size
 * has changed and settled. Each layout finds the monitor under the window, derives the screen the
 * form is told of, then makes, hosts and runs a fresh form. Sizes from the host are in device
 * pixels and are divided by the screen's ratio before the form gets them. Once the end callback
 * has run, no further form is made.
 */
#include "runtime/qt/host_form.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "runtime/form.h"
#include "runtime/host_layout.h"
#include "runtime/qt/display_sound.h"
#include "runtime/qt/host_window.h"
#include "runtime/qt/monitors.h"
#include "runtime/qt/services.h"

namespace rt {

namespace {
// How long the window's size must hold before the clock is laid out again.
constexpr int kSettleMs = 150;
}  // namespace

HostLayout hostLayout(const QSize& window, const QSize& monitor)
{
    const HostFrame frame = hostFrame(Size{window.width(), window.height()}, Size{monitor.width(), monitor.height()});
    return {QSize(frame.screen.width, frame.screen.height), frame.preview};
}

FormInHostWindow::FormInHostWindow(HostWindow& host, Services services, MakeForm make)
    : host_(host), services_(std::move(services)), make_(std::move(make))
{
    // The caller's callback is moved into the wrapper before the wrapper takes its place. The flag
    // is set first, so a resize timer still pending finds it and builds nothing.
    services_.end = [this, end = std::move(services_.end)] {
        ended_ = true;
        if (end)
            end();
    };
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &FormInHostWindow::layOut);
    // Each resize restarts the timer, so a drag sending sizes every 20 ms causes one layout, 150
    // ms after the last.
    host_.onResized([this] { settle_.start(); });
    host_.onGone([this] { end(); });
}

FormInHostWindow::~FormInHostWindow() = default;

bool FormInHostWindow::start()
{
    layOut();
    // False when the form ended during its first layout.
    return !ended_;
}

void FormInHostWindow::end()
{
    if (form_)
        form_->End();
    else if (services_.end)
        services_.end();
}

Monitor FormInHostWindow::monitorOf(const QRect& window) const
{
    Monitor best;
    // Below zero, so that the first monitor is taken even if the window overlaps none; on equal
    // areas the earlier one stays.
    qint64 bestArea = -1;
    for (const Monitor& m : monitors()) {
        const double ratio = m.screen ? m.screen->devicePixelRatio() : 1.0;
        const Monitor pixels{m.screen, QRect(m.geometry.topLeft() * ratio, m.geometry.size() * ratio)};
        if (pixels.geometry.contains(window.center()))
            return pixels;
        const QRect common = pixels.geometry & window;
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = pixels;
        }
    }
    return best;
}

void FormInHostWindow::layOut()
{
    if (ended_)
        return;
    // The old form is destroyed before its successor is made, so two never share the host's
    // window.
    form_.reset();
    const QRect window = host_.geometryOnRoot();
    const Monitor monitor = monitorOf(window);
    const HostLayout layout = hostLayout(window.size(), monitor.geometry.size());

    ScreenInfo screen = monitor.screen ? screenInfo(monitor.screen) : primaryScreenInfo();
    const double ratio = screen.devicePixelRatio > 0 ? screen.devicePixelRatio : 1.0;
    // For example, 1920 device pixels at a ratio of 1.5 become 1280.
    screen.pixelWidth = int(std::lround(layout.screen.width() / ratio));
    screen.pixelHeight = int(std::lround(layout.screen.height() / ratio));
    // A preview never rings. A clock in a window of a whole monitor claims
    // the display's sound once, and keeps its claim for good.
    if (!layout.preview)
        takeDisplaySound();
    Services services{services_.platform, services_.clock, services_.locale, layout.preview ? silent_ : services_.sound, screen,
                      services_.appPath, services_.end};
    form_ = make_(std::move(services));
    form_->hostIn(host_.id(), Size{int(std::lround(window.width() / ratio)), int(std::lround(window.height() / ratio))});
    form_->run();
}

}  // namespace rt
