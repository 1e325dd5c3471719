// The clock in a screen-saver host's window. A window as large as its
// monitor shows the clock as the monitor would. A smaller one is a
// preview, as in the host's settings: the clock is laid out for a screen of
// the window's shape as high as the monitor, shown shrunk to fit, and never
// rings (runtime/host_layout.h). When the host resizes the window the clock
// is laid out anew once the new size holds; when the host destroys it the
// program ends.
#pragma once

#include <functional>
#include <memory>

#include "runtime/geometry.h"
#include "runtime/platform.h"
#include "runtime/services.h"

namespace rt {
class Form;
}

namespace shell {

class FormInHostWindow {
public:
    using MakeForm = std::function<std::unique_ptr<rt::Form>(rt::Services)>;

    // `services.sound` is the bells of a clock that rings; `services.screen`
    // stands for a window on no monitor, and is otherwise replaced by the
    // layout the window gets. `ringing` is told each time a clock that rings
    // is laid out.
    FormInHostWindow(rt::HostWindow& host, const rt::Monitors& monitors, rt::Services services, MakeForm make,
                     std::function<void()> ringing = {});
    ~FormInHostWindow();
    FormInHostWindow(const FormInHostWindow&) = delete;
    FormInHostWindow& operator=(const FormInHostWindow&) = delete;

    // Makes and shows the form. False when start-up already ended the program.
    bool start();
    // Ends the form as the host's going would.
    void end();

private:
    void resized();
    void layOut();

    rt::HostWindow& host_;
    const rt::Monitors& monitors_;
    rt::Services services_;
    MakeForm make_;
    std::function<void()> ringing_;
    rt::SilentPlayer silent_;
    std::unique_ptr<rt::Form> form_;
    std::unique_ptr<rt::WakeUp> settle_;  // a host resizing its window sends many sizes in a row
    rt::Size laidOutFor_;
    bool ended_ = false;
};

// The monitor a window lies on (in the desktop's device pixels): the one
// holding its centre, else the one it overlaps most; nullptr with none.
const rt::Monitor* monitorUnder(const std::vector<rt::Monitor>& monitors, rt::Point origin, rt::Size size);

}  // namespace shell
