/*
 * Turns a Wayland compositor's idle events into onIdle and onActive calls. Opening connects and
 * binds the seat and the idle globals, use then settles the protocol, and watch requests the
 * notification and ties the display's socket to Qt's event loop. From there each readable socket
 * leads through readEvents into the static listeners, which get the source back from their data
 * pointer.
 */
#include "programs/linux/background/idle_wayland.h"

#include <QSocketNotifier>

#include <cstring>

#include <wayland-client.h>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"

namespace programs::background {

std::unique_ptr<WaylandIdleSource> WaylandIdleSource::open(IdleOffers& offers)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    // The source owns the display from here on, so the early return below disconnects it too.
    std::unique_ptr<WaylandIdleSource> source(new WaylandIdleSource(display));
    source->registry_ = wl_display_get_registry(display);
    static const wl_registry_listener listener = {&WaylandIdleSource::global, &WaylandIdleSource::globalRemove};
    wl_registry_add_listener(source->registry_, &listener, source.get());
    // The registry's announcements arrive before the answer to this round trip, so global has seen
    // each current one by the time it returns. The globals come in no fixed order, which is why
    // seat and protocol are paired only afterwards.
    if (wl_display_roundtrip(display) < 0)
        return nullptr;
    offers.waylandReached = true;
    offers.extIdleNotifier = source->notifier_ && source->seat_;
    offers.kdeIdle = source->kdeIdle_ && source->seat_;
    return source;
}

WaylandIdleSource::WaylandIdleSource(wl_display* display) : display_(display) {}

WaylandIdleSource::~WaylandIdleSource()
{
    // The notifier goes first, as it watches the descriptor that disconnecting closes.
    delete socket_;
    wl_display_disconnect(display_);
}

void WaylandIdleSource::global(void* data, wl_registry* registry, uint32_t id, const char* interface, uint32_t)
{
    auto* self = static_cast<WaylandIdleSource*>(data);
    // The first seat announced is kept; with two seats, input on the second is not what the idle
    // request names.
    if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
        self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, id, &wl_seat_interface, 1));
    else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        self->notifier_ =
            static_cast<ext_idle_notifier_v1*>(wl_registry_bind(registry, id, &ext_idle_notifier_v1_interface, 1));
    else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
        self->kdeIdle_ = static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, id, &org_kde_kwin_idle_interface, 1));
}

std::string WaylandIdleSource::name() const
{
    return kind_ == IdleSourceKind::KdeIdle ? "the compositor's org_kde_kwin_idle" : "the compositor's ext_idle_notifier_v1";
}

bool WaylandIdleSource::watch(int idleMs, std::string& error)
{
    if (kind_ == IdleSourceKind::KdeIdle && kdeIdle_) {
        // Static because libwayland keeps the pointer to the listener, not a copy of it.
        static const org_kde_kwin_idle_timeout_listener listener = {&WaylandIdleSource::kdeIdle,
                                                                    &WaylandIdleSource::kdeResumed};
        kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, uint32_t(idleMs));
        org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &listener, this);
    } else if (notifier_) {
        static const ext_idle_notification_v1_listener listener = {&WaylandIdleSource::idled,
                                                                   &WaylandIdleSource::resumed};
        notification_ = ext_idle_notifier_v1_get_idle_notification(notifier_, uint32_t(idleMs), seat_);
        ext_idle_notification_v1_add_listener(notification_, &listener, this);
    } else {
        error = "the compositor offers no idle protocol";
        return false;
    }
    // Requests only gather in a buffer until flushed, and without this the compositor might never
    // hear of the watch while the program sleeps on the socket.
    if (wl_display_flush(display_) < 0) {
        error = "the compositor went away";
        return false;
    }
    socket_ = new QSocketNotifier(wl_display_get_fd(display_), QSocketNotifier::Read);
    QObject::connect(socket_, &QSocketNotifier::activated, this, [this] { readEvents(); });
    return true;
}

void WaylandIdleSource::readEvents()
{
    // The socket is readable, so this reads without waiting.
    if (wl_display_dispatch(display_) < 0 || wl_display_flush(display_) < 0)
        lost();
}

void WaylandIdleSource::lost()
{
    // A closed socket stays readable, so an enabled notifier would fire again and again and repeat
    // onLost.
    socket_->setEnabled(false);
    if (onLost)
        onLost("the connection to the Wayland display " + qEnvironmentVariable("WAYLAND_DISPLAY").toStdString() +
               " was lost");
}

void WaylandIdleSource::idled(void* data, ext_idle_notification_v1*)
{
    auto* self = static_cast<WaylandIdleSource*>(data);
    if (self->onIdle)
        self->onIdle();
}

void WaylandIdleSource::resumed(void* data, ext_idle_notification_v1*)
{
    auto* self = static_cast<WaylandIdleSource*>(data);
    if (self->onActive)
        self->onActive();
}

void WaylandIdleSource::kdeIdle(void* data, org_kde_kwin_idle_timeout*)
{
    // Null will do, as idled looks only at data.
    idled(data, nullptr);
}

void WaylandIdleSource::kdeResumed(void* data, org_kde_kwin_idle_timeout*)
{
    resumed(data, nullptr);
}

}  // namespace programs::background
