// Locks the session through the desktop's own locker, and returns once it
// is locked, so that the clock may end with nothing of the desktop seen
// unlocked: a command of the user's (swaylock -f, which returns once its
// lock holds), GNOME's screen shield, the freedesktop screen saver (KDE
// Plasma's locker), or logind's LockSession, which xss-lock, swayidle and
// the desktops' own lockers answer.
#pragma once

#include <string>

namespace programs::desktop {

class SessionLock {
public:
    // `command`: the user's, empty for the desktop's own locker.
    explicit SessionLock(std::string command);

    // Whether any locker is there to lock; `why` says what is missing when not.
    bool reachable(std::string& why) const;
    // Locks and waits until it holds; false, with why in `error`, when the
    // locker refused or did not answer in time.
    bool lock(std::string& error) const;

private:
    enum class Locker { None, Command, Gnome, FreedesktopScreenSaver, Logind };
    Locker find() const;
    std::string command_;
};

// Whether the desktop's locker says the session is locked now; false where
// none answers.
bool sessionLocked();

}  // namespace programs::desktop
