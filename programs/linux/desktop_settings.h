// The desktop's own times, read from its own settings as they stand now:
//
// - KDE Plasma (XDG_CURRENT_DESKTOP names KDE): the screen locker's
//   kscreenlockerrc, [Daemon] Autolock and Timeout (minutes), with KDE's
//   defaults (on, 5 minutes) where the file or a key is missing, as KDE
//   itself has them (its LockGrace only lets the first seconds of the lock
//   go without the password: the lock comes at Timeout); and the power
//   manager's powermanagementprofilesrc, the mains profile's dimming
//   ([AC][DimDisplay] idleTime, milliseconds) and screens off
//   ([AC][DPMSControl] idleTime, seconds), each where its group is there (the power manager writes the file the first time it
//   runs; an action without its group is off). Both files are found as KDE
//   finds them: the user's (XDG_CONFIG_HOME, else ~/.config) over the
//   system's (XDG_CONFIG_DIRS). The session decides, not a file left over
//   from a desktop the user ran once.
// - GNOME (XDG_CURRENT_DESKTOP names GNOME): org.gnome.desktop.session
//   idle-delay (seconds, 0: never), after which GNOME blanks the screens,
//   and org.gnome.desktop.screensaver lock-enabled and lock-delay, the
//   lock coming lock-delay after the blank; through GSettings, asking
//   first whether each schema and key is installed, so that a missing one
//   is a warning and not the end of the program.
// - The X server, outside a Wayland session, where DISPLAY reaches it: its
//   screen saver's timeout and, while DPMS is on, its standby, suspend and
//   off times; the earliest blanks the screens, whatever the desktop.
//
// An odd value (not a number, out of range, a schema not installed) is left
// out with one warning; KDE's screen locker, whose library reads an odd
// value as its default, keeps its default, so that a session KDE would
// lock is locked.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "programs/linux/desktop_times.h"

namespace programs::desktop {

DesktopTimes readDesktopTimes(const std::function<void(const std::string&)>& warn);

// The X server's first blanking: its screen saver's timeout and, where
// DPMS is on, its standby, suspend and off times; 0 is none of each.
std::optional<int> xServerBlankSeconds(int saverTimeout, bool dpmsOn, int standby, int suspend, int off);

// Which desktop's own settings the session follows.
enum class DesktopKind { None, Kde, Gnome };
DesktopKind sessionDesktop();

}  // namespace programs::desktop
