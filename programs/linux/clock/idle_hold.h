// Holds the desktop's own dimming, blanking and lock off while the clock
// stands in for them, by the desktop's own inhibitions: the freedesktop
// screen saver's Inhibit (KDE Plasma and most desktops), GNOME's session
// manager with its idle flag, and the X server's screen saver and DPMS,
// suspended. Each is tied to this process's connection, so the hold ends
// with the process however it ends: a killed clock gives the desktop its
// schedule back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace programs::clock {

class IdleHold {
public:
    IdleHold();
    ~IdleHold();
    IdleHold(const IdleHold&) = delete;
    IdleHold& operator=(const IdleHold&) = delete;

    // Holds whatever of them this desktop has; true when any took the hold.
    bool take();
    // What holds the desktop off now, for the user ("org.freedesktop.ScreenSaver").
    const std::vector<std::string>& holders() const { return holders_; }
    // Gives the desktop its schedule back.
    void release();

private:
    struct Cookie {
        std::string service;
        std::string path;
        std::string interface;
        std::string releaseMethod;
        unsigned cookie = 0;
    };
    std::vector<Cookie> cookies_;
    xcb_connection_t* x_ = nullptr;
    std::vector<std::string> holders_;
};

}  // namespace programs::clock
