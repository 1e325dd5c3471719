// One of the clock's surfaces on a Wayland compositor, over the whole of an
// output and above everything: a layer-shell overlay where the compositor
// offers it (sway, KWin), else an xdg-shell window full screen on its output
// (mutter). It shows what its buffers (wayland_buffers.h) hold at the
// output's scale, tells the compositor only the area that changed, and
// holds the compositor's idleness off while it shows. Where the compositor
// gives a surface its preferred scale as a fraction (1.25, 1.5) and offers
// viewports, the buffers are made at that scale and shown through a
// viewport at the surface's size, so that nothing is scaled after painting;
// elsewhere the output's whole scale is the buffers' (2 where the output is
// 1.5: the compositor makes it smaller).
#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>

#include <functional>
#include <memory>
#include <string>

#include "runtime/qt/wayland_buffers.h"

struct wl_surface;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;
struct zwp_idle_inhibitor_v1;

namespace rt::qt {

class WaylandDisplay;
class WaylandInput;
struct WaylandOutput;

class WaylandSurface {
public:
    struct Events {
        // The compositor has given the surface its size (again): all of it
        // is to be painted.
        std::function<void()> configured;
        // The compositor asks the window to close (xdg-shell's close).
        std::function<void()> closeAsked;
    };

    // Shown on `output` (nullptr: where the compositor likes); `size` is
    // the size asked for, used where the compositor leaves it to the client.
    WaylandSurface(WaylandDisplay& display, const WaylandOutput* output, QSize size, const std::string& title,
                   WaylandInput& input, Events events);
    ~WaylandSurface();
    WaylandSurface(const WaylandSurface&) = delete;
    WaylandSurface& operator=(const WaylandSurface&) = delete;

    // Whether the compositor has said the size yet; nothing shows before.
    bool configured() const { return buffers_ != nullptr; }
    QSize size() const { return size_; }
    // Device pixels per surface pixel of its buffers.
    double scale() const { return double(scale120_) / WaylandBuffers::kWhole; }
    // Paints `changed` in and shows it; once configured.
    void paint(const QRegion& changed, const WaylandBuffers::PaintRegion& paintRegion);
    // What the surface shows now; for checks.
    QImage shown() const { return buffers_ ? buffers_->shown() : QImage(); }

    // The roles' listeners.
    void configure(uint32_t serial, QSize size, bool layer);
    void toplevelSize(QSize size) { offered_ = size; }
    void closed();
    void preferScale(int scale120);

private:
    void commit(wl_buffer* buffer, const QRegion& damage);
    // New buffers at the size and scale the surface has now, all of it to
    // be painted.
    void remake();

    WaylandDisplay& display_;
    Events events_;
    int scale120_ = WaylandBuffers::kWhole;
    wl_surface* surface_ = nullptr;
    wp_viewport* viewport_ = nullptr;
    wp_fractional_scale_v1* fractional_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    zwp_idle_inhibitor_v1* inhibitor_ = nullptr;
    QSize asked_;    // the size the window asked for
    QSize offered_;  // the toplevel's last configure
    QSize size_;
    std::unique_ptr<WaylandBuffers> buffers_;
    QRegion pending_;  // changes waiting for a free buffer
    WaylandBuffers::PaintRegion paintRegion_;
};

}  // namespace rt::qt
