// What tells the program that waits in the background that the user has
// been idle for the set time, and that the user is back. Each desktop has
// its own way, all of them event-driven: GNOME's mutter over D-Bus, a
// Wayland compositor's idle protocol, or the X server's idle-time counter.
// The choice among those a session offers is a plain function, so that it
// can be read and tested as a table.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace programs::background {

class IdleSource {
public:
    virtual ~IdleSource() = default;

    // Starts watching for `idleMs` of idleness. False, with the reason in
    // `error`, when the source refuses.
    virtual bool watch(int idleMs, std::string& error) = 0;
    // What the README and the messages call it.
    virtual std::string name() const = 0;

    std::function<void()> onIdle;                // idle for the set time
    std::function<void()> onActive;              // back after being idle
    std::function<void(const std::string&)> onLost;  // the session is gone
};

enum class IdleSourceKind { None, Mutter, ExtIdleNotifier, KdeIdle, XIdleTime };

// What the session offers, as found by asking each.
struct IdleOffers {
    bool waylandSession = false;   // WAYLAND_DISPLAY is set
    bool waylandReached = false;   // and its compositor answered
    bool extIdleNotifier = false;  // ext_idle_notifier_v1
    bool kdeIdle = false;          // org_kde_kwin_idle
    bool mutter = false;           // org.gnome.Mutter.IdleMonitor on the session bus
    bool xSession = false;         // DISPLAY is set
    bool xReached = false;         // and its server answered
    bool xIdleTime = false;        // with the SYNC extension's IDLETIME counter
};

// The most specific source offered. In a Wayland session that is the
// compositor's own, never the X server beside it, which sees only the
// input of its own windows.
IdleSourceKind chooseIdleSource(const IdleOffers& offers);

// For IdleSourceKind::None: what is missing, in one line.
std::string missingIdleSource(const IdleOffers& offers);

// The session's own source of idleness, as chooseIdleSource picks it among
// those it offers; nullptr, with what is missing, when it offers none.
std::unique_ptr<IdleSource> openIdleSource(std::string& missing);

}  // namespace programs::background
