// Holds a Wayland compositor's idleness off where it honours only an idle
// inhibitor on a surface it shows (sway and the other wlroots compositors):
// one on each of the clock's windows, on the compositor connection Qt's
// Wayland platform already has; the clock's own Wayland windows hold one
// each themselves. The compositor drops them with the surfaces
// or the connection, however the clock ends.
#pragma once

struct wl_event_queue;
struct zwp_idle_inhibit_manager_v1;
struct zwp_idle_inhibitor_v1;

#include <vector>

namespace programs::clock {

class WaylandIdleInhibitor {
public:
    WaylandIdleInhibitor() = default;
    ~WaylandIdleInhibitor();
    WaylandIdleInhibitor(const WaylandIdleInhibitor&) = delete;
    WaylandIdleInhibitor& operator=(const WaylandIdleInhibitor&) = delete;

    // On Qt's Wayland platform, where the compositor offers inhibitors:
    // one on each window shown now. True when any was made.
    bool take();
    void release();

private:
    wl_event_queue* queue_ = nullptr;
    zwp_idle_inhibit_manager_v1* manager_ = nullptr;
    std::vector<zwp_idle_inhibitor_v1*> inhibitors_;
};

}  // namespace programs::clock
