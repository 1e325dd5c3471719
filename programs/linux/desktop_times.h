// When the desktop itself would dim, blank or lock the screens after the
// user's last input, read from the desktop's own settings: KDE Plasma's
// screen locker and power management, GNOME's session and screen saver
// keys, the X server's screen saver and DPMS. The clock comes on a little
// before the earliest of them, and, having held them off while it showed,
// locks the session on the user's return where the desktop would have.
#pragma once

#include <optional>
#include <string>

#include "settings/background_settings.h"

namespace programs::desktop {

struct DesktopTimes {
    // Seconds of idleness after which the desktop locks the session;
    // nothing when its lock is off or it has none.
    std::optional<int> lockSeconds;
    // Seconds of idleness after which it first dims, blanks or turns the
    // screens off; nothing when it never does.
    std::optional<int> blankSeconds;
    // Whose settings these are, for the user ("KDE Plasma", "GNOME", "the X
    // server"); empty when no desktop's settings were found.
    std::string desktop;

    bool operator==(const DesktopTimes&) const = default;
};

// The clock's idle time where the user has set none: a little before the
// desktop's earliest time, or the old default where the desktop has none.
int idleSecondsBefore(const DesktopTimes& times);

// Whether the session must be locked on the user's return, after
// `idleSeconds` of idleness (the clock's time on screen included).
bool wouldHaveLocked(const DesktopTimes& times, settings::LockChoice choice, long long idleSeconds);

}  // namespace programs::desktop
