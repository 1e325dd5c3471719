// The clock standing in for the desktop's blank screen: while it shows, the
// desktop's own dimming, blanking and lock are held off, and when the user
// comes back the session is locked first, where the desktop would have
// locked it by then, and the clock ends after. Where the session could not
// be locked on return, nothing is held off: the desktop keeps its own
// schedule over the clock, as it would over any window.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <string>

#include "programs/linux/clock/idle_hold.h"
#include "programs/linux/session_lock.h"
#include "programs/linux/desktop_times.h"
#include "settings/background_settings.h"

namespace programs::clock {

class HandBack {
public:
    struct Input {
        settings::BackgroundSettings settings;
        programs::desktop::DesktopTimes times;
        // How long the desktop had been idle when the clock came on.
        long long idleSecondsAtStart = 0;
        std::function<void(const std::string&)> complain;
        // Ends the clock after its time on screen (settings.screenOffSeconds).
        std::function<void()> screensOff;
    };
    explicit HandBack(Input input);

    // As the clock comes on.
    void start();
    // As the clock would end: locks the session first where it must. False,
    // said, when the lock failed: the clock stays on.
    bool mayEnd();

private:
    Input in_;
    IdleHold hold_;
    programs::desktop::SessionLock lock_;
    QElapsedTimer shown_;
    QTimer screensOff_;
    bool held_ = false;
};

}  // namespace programs::clock
