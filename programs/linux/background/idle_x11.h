// The X server's own idle time: the SYNC extension's IDLETIME counter,
// which every input event and every reset of the screen saver
// (xdg-screensaver reset, XResetScreenSaver) sets back to zero, watched by
// an alarm that the server raises when the counter crosses the set time
// one way or the other.
#pragma once

#include <QObject>

#include <memory>

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include "programs/linux/background/idle_source.h"

class QSocketNotifier;

namespace programs::background {

class XIdleTimeSource final : public QObject, public IdleSource {
public:
    // Opens the X display of DISPLAY and finds its counter, noting in
    // `offers` what it found; nullptr when there is no counter to watch.
    static std::unique_ptr<XIdleTimeSource> open(IdleOffers& offers);
    ~XIdleTimeSource() override;

    bool watch(int idleMs, std::string& error) override;
    std::string name() const override { return "the X server's idle time (SYNC IDLETIME)"; }

private:
    XIdleTimeSource(xcb_connection_t* connection, xcb_sync_counter_t counter, uint8_t firstEvent);
    // Sets the alarm to fire when the counter goes past the idle time
    // (waiting for idleness) or back below it (waiting for the user).
    void arm(bool forIdleness);
    void alarmFired(bool idle);
    void readEvents();

    xcb_connection_t* connection_;
    xcb_sync_counter_t counter_;
    uint8_t firstEvent_;
    xcb_sync_alarm_t alarm_ = 0;
    int64_t idleMs_ = 0;
    bool waitingForIdleness_ = true;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace programs::background
