/*
 * Gives one Wayland surface its role, layer-shell or xdg-shell, and shows painted buffers on it.
 * The constructor commits without a buffer; the compositor answers with a configure, which settles
 * the size, makes the buffers in remake() and calls the configured event, on which the owner
 * paints. paint() draws into a free buffer and commits it with its damage, or keeps the region
 * pending until a buffer is released. A new size or scale goes through remake() again.
 */
#include "runtime/qt/wayland_surface.h"

#include <wayland-client.h>

#include "fractional-scale-v1-client-protocol.h"
#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "runtime/qt/wayland_display.h"
#include "runtime/qt/wayland_seat.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace rt::qt {

namespace {

WaylandSurface* surfaceOf(void* data)
{
    return static_cast<WaylandSurface*>(data);
}

void onLayerConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height)
{
    surfaceOf(data)->configure(serial, QSize(int(width), int(height)), true);
}
void onLayerClosed(void* data, zwlr_layer_surface_v1*)
{
    surfaceOf(data)->closed();
}
const zwlr_layer_surface_v1_listener kLayer = {onLayerConfigure, onLayerClosed};

void onXdgConfigure(void* data, xdg_surface*, uint32_t serial)
{
    // This event ends a configure sequence and carries no size; the toplevel's own configure came
    // before it and left the size in offered_.
    surfaceOf(data)->configure(serial, QSize(), false);
}
const xdg_surface_listener kXdgSurface = {onXdgConfigure};

void onToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*)
{
    surfaceOf(data)->toplevelSize(QSize(width, height));
}
void onToplevelClose(void* data, xdg_toplevel*)
{
    surfaceOf(data)->closed();
}
void onToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void onToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevel = {onToplevelConfigure, onToplevelClose, onToplevelBounds,
                                         onToplevelCapabilities};

void onPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale120)
{
    surfaceOf(data)->preferScale(int(scale120));
}
const wp_fractional_scale_v1_listener kFractional = {onPreferredScale};

}  // namespace

WaylandSurface::WaylandSurface(WaylandDisplay& display, const WaylandOutput* output, QSize size,
                               const std::string& title, WaylandInput& input, Events events)
    : display_(display), events_(std::move(events)), asked_(size)
{
    surface_ = wl_compositor_create_surface(display_.compositor());
    // The seat finds the window through the surface's user data, so without this its clicks and
    // keys would go nowhere.
    setInputOf(surface_, &input);
    wl_output* on = output ? output->output : nullptr;
    // A starting scale from the output's whole one; with fractional scales the compositor's
    // preferred scale replaces it in preferScale().
    scale120_ = (output ? output->scale : 1) * WaylandBuffers::kWhole;
    // The display gives this manager only where it has the viewporter too, so one test covers
    // both.
    if (display_.fractionalScale()) {
        viewport_ = wp_viewporter_get_viewport(display_.viewporter(), surface_);
        fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(display_.fractionalScale(), surface_);
        wp_fractional_scale_v1_add_listener(fractional_, &kFractional, this);
    }
    if (display_.layerShell()) {
        layer_ = zwlr_layer_shell_v1_get_layer_surface(display_.layerShell(), surface_, on,
                                                       ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "shipclock");
        zwlr_layer_surface_v1_add_listener(layer_, &kLayer, this);
        // No size is set for the layer, which the protocol allows only when opposite edges are
        // anchored; with all four, the compositor stretches it over the output.
        zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // Over panels and their zones too, and the keyboard is the clock's.
        zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, 1);
    } else {
        xdgSurface_ = xdg_wm_base_get_xdg_surface(display_.wmBase(), surface_);
        xdg_surface_add_listener(xdgSurface_, &kXdgSurface, this);
        toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
        xdg_toplevel_add_listener(toplevel_, &kToplevel, this);
        xdg_toplevel_set_title(toplevel_, title.c_str());
        xdg_toplevel_set_app_id(toplevel_, "shipclock");
        xdg_toplevel_set_fullscreen(toplevel_, on);
    }
    if (display_.inhibitManager())
        inhibitor_ = zwp_idle_inhibit_manager_v1_create_inhibitor(display_.inhibitManager(), surface_);
    // The first commit must carry no buffer: it asks for the first configure, and attaching one
    // before that is acknowledged is a protocol error.
    wl_surface_commit(surface_);
    display_.flush();
}

WaylandSurface::~WaylandSurface()
{
    // The order matters from here down: the role objects go before the surface they belong to, and
    // the toplevel before its xdg_surface, or the compositor may end the connection with a
    // protocol error.
    buffers_.reset();
    if (inhibitor_)
        zwp_idle_inhibitor_v1_destroy(inhibitor_);
    if (fractional_)
        wp_fractional_scale_v1_destroy(fractional_);
    if (viewport_)
        wp_viewport_destroy(viewport_);
    if (layer_)
        zwlr_layer_surface_v1_destroy(layer_);
    if (toplevel_)
        xdg_toplevel_destroy(toplevel_);
    if (xdgSurface_)
        xdg_surface_destroy(xdgSurface_);
    wl_surface_destroy(surface_);
    display_.flush();
}

// The acknowledgement goes out before the commit that answers it, whether that is the bare commit
// below or the one made when the owner paints after remake().
void WaylandSurface::configure(uint32_t serial, QSize size, bool layer)
{
    if (layer)
        zwlr_layer_surface_v1_ack_configure(layer_, serial);
    else
        xdg_surface_ack_configure(xdgSurface_, serial);
    if (!layer)
        size = offered_;
    // A size of none leaves it to the client.
    if (size.width() <= 0)
        size.setWidth(asked_.width());
    // Each side falls back by itself: with 800 by 600 asked for and 1920 by 0 given, the surface
    // becomes 1920 by 600.
    if (size.height() <= 0)
        size.setHeight(asked_.height());
    if (buffers_ && size == size_) {
        wl_surface_commit(surface_);  // answers the configure; the pixels stand
        display_.flush();
        return;
    }
    size_ = size;
    remake();
}

void WaylandSurface::preferScale(int scale120)
{
    // The protocol counts in 120ths, so 1.5 arrives as 180. A repeated value is dropped, as
    // remaking would discard good buffers and repaint everything.
    if (scale120 <= 0 || scale120 == scale120_)
        return;
    scale120_ = scale120;
    if (buffers_)
        remake();  // else made at this scale once configured
}

void WaylandSurface::remake()
{
    if (viewport_) {
        // The buffer's pixels over the surface's size: the buffer scale
        // stays 1.
        wp_viewport_set_destination(viewport_, size_.width(), size_.height());
    } else {
        // Exact, since without a viewport there is no fractional listener either and the scale
        // stays the whole multiple set in the constructor.
        wl_surface_set_buffer_scale(surface_, scale120_ / WaylandBuffers::kWhole);
    }
    // What was waiting is covered by the whole repaint that the configured event asks for.
    pending_ = QRegion();
    buffers_ = std::make_unique<WaylandBuffers>(display_.shm(), size_, scale120_);
    // The empty region adds no change of its own, so this paints what was left pending, with the
    // painter last given.
    buffers_->onReleased([this] {
        if (paintRegion_)
            paint(QRegion(), paintRegion_);
    });
    if (events_.configured)
        events_.configured();
}

void WaylandSurface::paint(const QRegion& changed, const WaylandBuffers::PaintRegion& paintRegion)
{
    if (!buffers_)
        return;
    // Kept for the release callback above, even when nothing is painted now; whatever it captures
    // must therefore live as long as the surface can call it.
    paintRegion_ = paintRegion;
    // Changes that found no free buffer earlier are merged in here, so they go out with the newer
    // ones.
    const QRegion region = buffers_->aligned(pending_ | changed);
    if (region.isEmpty())
        return;
    wl_buffer* buffer = buffers_->paint(region, paintRegion);
    if (!buffer) {
        pending_ = region;  // painted once a buffer is free
        return;
    }
    pending_ = QRegion();
    commit(buffer, region);
}

void WaylandSurface::commit(wl_buffer* buffer, const QRegion& damage)
{
    wl_surface_attach(surface_, buffer, 0, 0);
    // This request takes surface coordinates, not the buffer's, so the rectangles go unscaled: at
    // 1.5, a 10 by 10 change is still sent as 10 by 10.
    for (const QRect& r : damage)
        wl_surface_damage(surface_, r.x(), r.y(), r.width(), r.height());
    wl_surface_commit(surface_);
    display_.flush();
}

void WaylandSurface::closed()
{
    // Both roles' close events arrive here, but only a toplevel's is passed on.
    if (toplevel_ && events_.closeAsked)
        events_.closeAsked();
}

}  // namespace rt::qt
