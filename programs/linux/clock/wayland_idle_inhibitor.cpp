/*
 * Keeps a Wayland compositor from going idle by making an idle inhibitor for each visible window
 * that has a surface, over the connection Qt already holds. take() finds the compositor's
 * inhibitor manager through a registry on a private event queue, then makes the inhibitors. It can
 * return false with the queue or the manager still held; release(), which the destructor also
 * calls, frees whatever there is.
 */
#include "programs/linux/clock/wayland_idle_inhibitor.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "runtime/qt/wayland_display.h"

namespace programs::clock {

namespace {

// Called for each global the compositor offers; `data` is the address of manager_. Only the first
// match is bound, so a second announcement cannot replace a manager already held.
void announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto** manager = static_cast<zwp_idle_inhibit_manager_v1**>(data);
    if (!*manager && std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
        *manager = static_cast<zwp_idle_inhibit_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}

void withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistry = {announced, withdrawn};

}  // namespace

WaylandIdleInhibitor::~WaylandIdleInhibitor()
{
    release();
}

bool WaylandIdleInhibitor::take()
{
    if (rt::qt::ownWindowsInhibitIdle())
        return true;  // each of the clock's own surfaces holds one
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return false;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    if (!display)
        return false;
    // A queue of our own: Qt's event thread dispatches its queue, not this.
    queue_ = wl_display_create_queue(display);
    // The wrapper puts the registry on our queue from its creation, without moving the display's
    // own events off Qt's queue.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue_);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry_add_listener(registry, &kRegistry, &manager_);
    // Waits until the compositor has answered, so by the next lines announced() has seen the
    // globals and manager_ is settled.
    wl_display_roundtrip_queue(display, queue_);
    wl_registry_destroy(registry);
    if (!manager_)
        return false;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
        if (surface)
            inhibitors_.push_back(zwp_idle_inhibit_manager_v1_create_inhibitor(manager_, surface));
    }
    // Requests are only buffered until now; the flush sends them without waiting for Qt's next
    // one.
    wl_display_flush(display);
    return !inhibitors_.empty();
}

void WaylandIdleInhibitor::release()
{
    // Inhibitors first, then the manager, and the queue last, since these objects belong to it.
    for (zwp_idle_inhibitor_v1* inhibitor : inhibitors_)
        zwp_idle_inhibitor_v1_destroy(inhibitor);
    inhibitors_.clear();
    if (manager_)
        zwp_idle_inhibit_manager_v1_destroy(manager_);
    // Cleared so that a second release(), such as the destructor's, finds nothing to destroy
    // again.
    manager_ = nullptr;
    if (queue_)
        wl_event_queue_destroy(queue_);
    queue_ = nullptr;
}

}  // namespace programs::clock
