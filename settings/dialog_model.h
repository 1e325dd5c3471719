// What a settings window shows, apart from how it is laid out: its
// controls' values and ranges, the order of its lists, and which controls
// are enabled. The Qt window and the Win32 dialog each draw this model with
// their own widgets.
#pragma once

#include <span>

#include "settings/schema.h"

namespace settings {

// The controls, by what they set.
enum class Control {
    Bells, Quiet, QuietFrom, QuietTo, Volume, Watches, NewYear,
    Monitors, NightBrightness, Drift,
    Background, IdleWhen, IdleMinutes, BellsAllDay, Lock, ScreenOffMinutes,
};

// A slider of whole percentages: a step of one, a page and a tick every ten.
struct Slider {
    int low;
    int high;
    int page;
    int tick;
};
Slider volumeSlider();
Slider nightBrightnessSlider();

// The idle minutes' box and the minutes on screen before the screens are
// left to the desktop (0: never).
struct Range {
    int low;
    int high;
};
Range idleMinutesRange();
Range screenOffMinutesRange();

// The choices of the lock on the user's return, in the order shown.
std::span<const settings::LockChoice> lockShown();

// The lists, in the order the windows show them.
std::span<const settings::Watches> watchesShown();
std::span<const settings::Monitors> monitorsShown();

struct DialogModel {
    Settings settings;
    // Whether the bells keep quiet hours, and the times the boxes show, which
    // unset quiet hours suggest as a night's rest.
    bool quiet = false;
    settings::QuietHours quietShown;
    // Whether the clock waits in the background, started with the session.
    bool background = false;
    // The idle time's box: the set time, or, where the clock comes on
    // before the desktop, the minutes suggested should the user set one.
    int idleMinutesShown = settings::kDefaultIdleMinutes;

    static DialogModel of(const Settings& settings, bool background);

    bool enabled(Control control) const;
    // The settings the controls say: quiet hours only where they are kept,
    // and the idle time only where the user sets one.
    Settings chosen() const;
};

}  // namespace settings
