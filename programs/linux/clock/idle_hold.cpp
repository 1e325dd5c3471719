/*
 * Takes the hold from more than one source, so one that is absent or refuses does not stop the
 * rest. take() asks the two session bus services, the clock's windows and the X server in turn,
 * noting what gave a hold and what giving it back needs: a cookie for a bus service, an open
 * connection for the X server. release() undoes them from those notes and clears them, so the
 * destructor can call it after an earlier release and find no cookie or connection left.
 */
#include "programs/linux/clock/idle_hold.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

#include <xcb/screensaver.h>

#include <cstdlib>

#include "programs/linux/session_bus.h"

namespace programs::clock {

namespace {

constexpr const char* kApplication = "shipclock";
constexpr const char* kReason = "The ship's clock is on screen";
// GNOME's session manager: inhibit the session being marked idle, which
// is what dims, blanks and locks it.
constexpr unsigned kInhibitIdle = 8;
constexpr int kCallTimeoutMs = 5000;

}  // namespace

IdleHold::IdleHold() = default;

IdleHold::~IdleHold()
{
    release();
}

bool IdleHold::take()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto call = [&](const char* service, const char* path, const char* interface, const char* method,
                          const QList<QVariant>& args, const char* releaseMethod) {
        if (!programs::desktop::onTheBus(bus, QString::fromLatin1(service)))
            return;
        QDBusMessage m = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                        QString::fromLatin1(interface), QString::fromLatin1(method));
        m.setArguments(args);
        // Waits for the answer, up to five seconds, because the number in it is the only handle by
        // which this inhibition can be given back.
        const QDBusReply<unsigned> reply = bus.call(m, QDBus::Block, kCallTimeoutMs);
        if (!reply.isValid())
            return;
        cookies_.push_back({service, path, interface, releaseMethod, reply.value()});
        holders_.emplace_back(service);
    };
    call("org.freedesktop.ScreenSaver", "/ScreenSaver", "org.freedesktop.ScreenSaver", "Inhibit",
         {QString::fromLatin1(kApplication), QString::fromLatin1(kReason)}, "UnInhibit");
    // The unsigned 0 stands for no window. It and the flag must stay unsigned, since D-Bus matches
    // a method by the exact argument types.
    call("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "Inhibit",
         {QString::fromLatin1(kApplication), 0u, QString::fromLatin1(kReason), kInhibitIdle}, "Uninhibit");

    if (wayland_.take())
        holders_.emplace_back("an idle inhibitor on the clock's windows");

    // Suspending the X server's screen saver holds its DPMS timer off too.
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        // The server drops a suspension when its client disconnects, so this connection stays open
        // as long as the hold.
        x_ = xcb_connect(nullptr, nullptr);
        // xcb_connect gives an object even when it fails, hence the error check here and the
        // disconnect below, which frees it.
        const xcb_query_extension_reply_t* saver =
            xcb_connection_has_error(x_) ? nullptr : xcb_get_extension_data(x_, &xcb_screensaver_id);
        if (saver && saver->present) {
            xcb_screensaver_suspend(x_, 1);
            xcb_flush(x_);
            holders_.emplace_back("the X server's screen saver");
        } else {
            xcb_disconnect(x_);
            x_ = nullptr;
        }
    }
    return !holders_.empty();
}

void IdleHold::release()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (const Cookie& c : cookies_) {
        QDBusMessage m = QDBusMessage::createMethodCall(QString::fromStdString(c.service), QString::fromStdString(c.path),
                                                        QString::fromStdString(c.interface),
                                                        QString::fromStdString(c.releaseMethod));
        m.setArguments({c.cookie});
        // Does not wait for an answer, so a service that hangs cannot delay the clock's end.
        bus.call(m, QDBus::NoBlock);
    }
    cookies_.clear();
    wayland_.release();
    if (x_) {
        xcb_screensaver_suspend(x_, 0);
        xcb_flush(x_);
        xcb_disconnect(x_);
        x_ = nullptr;
    }
    holders_.clear();
}

}  // namespace programs::clock
