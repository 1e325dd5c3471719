// The clock on every monitor: one form per monitor, each laid out as a
// screen of that monitor's size. The forms share one set of bells, of which
// only the primary monitor's form is heard, so that each point is struck
// once. The user may want the clock on the primary monitor alone, the
// others left to the desktop or covered by a dark form.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/services.h"
#include "settings/display_settings.h"

namespace rt {
class Form;
}

namespace rt::win32 {

class FormsOnEveryMonitor {
public:
    using MakeForm = std::function<std::unique_ptr<Form>(Services)>;

    // `services` is what every form shares; each form gets its own monitor
    // in place of services.screen, and services.sound hears the ringer only.
    // `make` makes a clock, `makeDark` the form of a monitor covered in
    // black; `use` says which monitors get which.
    FormsOnEveryMonitor(Services services, MakeForm make, display::Monitors use = display::Monitors::All,
                        MakeForm makeDark = {});
    ~FormsOnEveryMonitor();
    FormsOnEveryMonitor(const FormsOnEveryMonitor&) = delete;
    FormsOnEveryMonitor& operator=(const FormsOnEveryMonitor&) = delete;

    // Makes and shows a form on each monitor. False when start-up already
    // ended the program.
    bool start();

private:
    struct Seat;

    Services services_;
    MakeForm make_;
    MakeForm makeDark_;
    display::Monitors use_;
    std::vector<std::unique_ptr<Seat>> seats_;
    bool ended_ = false;
};

}  // namespace rt::win32
