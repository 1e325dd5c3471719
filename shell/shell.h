// What runs: the clock in a screen-saver host's window where the host gave
// one, else a clock on every monitor.
#pragma once

#include <functional>
#include <memory>

#include "runtime/platform.h"
#include "runtime/services.h"
#include "settings/display_settings.h"
#include "shell/every_monitor.h"
#include "shell/host_form.h"

namespace shell {

class Shell {
public:
    using MakeForm = std::function<std::unique_ptr<rt::Form>(rt::Services)>;

    struct Forms {
        MakeForm clock;
        MakeForm dark;  // a monitor covered in black
        settings::Monitors use = settings::Monitors::All;
        // Told each time a clock in a host's window that rings is laid out.
        std::function<void()> ringing;
    };

    // `host` is the host's window, or nullptr for the desktop's monitors.
    Shell(rt::Monitors& monitors, rt::HostWindow* host, rt::Services services, Forms forms);

    // Makes and shows the forms. False when start-up already ended the program.
    bool start();
    // Ends them, as a host's going or the program's end would.
    void end();

private:
    std::unique_ptr<FormInHostWindow> hosted_;
    std::unique_ptr<FormsOnEveryMonitor> everyMonitor_;
    std::function<void()> endProgram_;
};

}  // namespace shell
