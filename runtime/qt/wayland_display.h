// The clock's own connection to a Wayland compositor, for windows of its
// own there (wayland_window.h) while Qt runs offscreen beside it and only
// paints: the compositor's globals, its outputs followed as they come, go
// and change, the seat (seat.h), and the connection served from Qt's event
// loop on the thread that paints, with no thread, timer or buffer of Qt's.
// The compositor going away ends the program, as X's going does.
#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_shm;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zwp_idle_inhibit_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
class QSocketNotifier;

namespace rt::qt {

class WaylandSeat;

// An output as the compositor describes it.
struct WaylandOutput {
    uint32_t name = 0;  // the registry's
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    QPoint position;       // in the compositor's layout, from wl_output
    QRect logical;         // from xdg-output, where offered: position and size in the layout
    QSize mode;            // the current mode, in device pixels
    int32_t transform = 0; // wl_output's: odd values turn the mode a quarter
    int scale = 1;
    bool done = false;     // a whole description has come

    // Where it lies in the layout and its size there, in logical pixels.
    QRect layout() const;
};

class WaylandDisplay {
public:
    // Connects to WAYLAND_DISPLAY and reads its globals and outputs.
    // Nullptr, with why in `error`, when the compositor cannot be reached or
    // offers neither a layer shell nor xdg-shell's full screen.
    static std::unique_ptr<WaylandDisplay> connect(std::string& error);
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    // Serves the connection from the event loop, once the application
    // object exists.
    void watch();

    wl_display* display() const { return display_; }
    wl_compositor* compositor() const { return compositor_; }
    wl_shm* shm() const { return shm_; }
    // The layer shell where offered, else nullptr (xdg-shell then).
    zwlr_layer_shell_v1* layerShell() const { return layerShell_; }
    xdg_wm_base* wmBase() const { return wmBase_; }
    zwp_idle_inhibit_manager_v1* inhibitManager() const { return inhibitManager_; }
    // Fractional scales, where the compositor offers both the surfaces'
    // preferred scale and the viewport that shows a larger buffer at the
    // surface's size; else nullptr for both (whole scales then).
    wp_fractional_scale_manager_v1* fractionalScale() const { return viewporter_ ? fractionalScale_ : nullptr; }
    wp_viewporter* viewporter() const { return fractionalScale_ ? viewporter_ : nullptr; }

    // The outputs fully described, in the order the compositor announced them.
    std::vector<const WaylandOutput*> outputs() const;
    // The output with this handle (its address) while it is there, else nullptr.
    const WaylandOutput* output(uintptr_t handle) const;
    // Called from the event loop when an output has come, gone or changed.
    void onOutputsChanged(std::function<void()> changed) { outputsChanged_ = std::move(changed); }

    // Sends what was asked, without waiting.
    void flush();

    // The registry's listeners.
    void announced(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    void withdrawn(uint32_t name);
    void outputDescribed(WaylandOutput& output);

private:
    explicit WaylandDisplay(wl_display* display);
    void addOutput(wl_registry* registry, uint32_t name, uint32_t version);
    void describeLogically(WaylandOutput& output);
    void serve();
    [[noreturn]] void gone();

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    zwp_idle_inhibit_manager_v1* inhibitManager_ = nullptr;
    wp_fractional_scale_manager_v1* fractionalScale_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    zxdg_output_manager_v1* outputManager_ = nullptr;
    std::unique_ptr<WaylandSeat> seat_;
    std::vector<std::unique_ptr<WaylandOutput>> outputs_;
    std::function<void()> outputsChanged_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// Whether the clock's windows are its own on a compositor that takes idle
// inhibitors: each surface then holds its idleness off while it shows.
bool ownWindowsInhibitIdle();

}  // namespace rt::qt
