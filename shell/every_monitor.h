// The clock on every monitor: one form per monitor, each laid out as a
// screen of that monitor's size, made when the monitor comes and dropped
// when it goes. The forms share one set of bells: only one of them, the
// ringer, is heard, and when its monitor goes another rings on. The user
// may want the clock on the primary monitor alone, the others left to the
// desktop or covered by a dark form; then the clock follows the primary.
// Any form that ends ends them all.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/platform.h"
#include "runtime/services.h"
#include "settings/display_settings.h"

namespace rt {
class Form;
}

namespace shell {

class FormsOnEveryMonitor {
public:
    using MakeForm = std::function<std::unique_ptr<rt::Form>(rt::Services)>;

    // `services` is what every form shares; each form gets its own monitor
    // in place of services.screen, and services.sound hears only the ringer.
    // `make` makes a clock, `makeDark` the form of a monitor covered in
    // black; `use` says which monitors get which.
    FormsOnEveryMonitor(rt::Monitors& monitors, rt::Services services, MakeForm make,
                        settings::Monitors use = settings::Monitors::All, MakeForm makeDark = {});
    ~FormsOnEveryMonitor();
    FormsOnEveryMonitor(const FormsOnEveryMonitor&) = delete;
    FormsOnEveryMonitor& operator=(const FormsOnEveryMonitor&) = delete;

    // Makes and shows a form on each monitor there is, and follows the
    // monitors from then on. False when start-up already ended the program.
    bool start();

    // For checks: how many forms there are.
    int count() const { return int(seats_.size()); }

private:
    struct Seat;
    // Makes the forms match the monitors there are now: a form for each new
    // monitor, none for a monitor gone or changed.
    void follow();
    // A seat with its form, not yet run.
    rt::Form& add(const rt::Monitor& monitor, settings::MonitorRole role);
    void chooseRinger();

    rt::Monitors& monitors_;
    rt::Services services_;
    MakeForm make_;
    MakeForm makeDark_;
    settings::Monitors use_;
    std::vector<std::unique_ptr<Seat>> seats_;
    bool ended_ = false;
};

}  // namespace shell
