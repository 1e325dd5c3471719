/*
 * Chooses once, at construction, between a form in a host's window and forms on the monitors, and
 * passes start() on to the one made.
 */
#include "shell/shell.h"

namespace shell {

// endProgram_ is set from services.end before the body moves services away; end() needs it when
// there is no host.
Shell::Shell(rt::Monitors& monitors, rt::HostWindow* host, rt::Services services, Forms forms) : endProgram_(services.end)
{
    if (host)
        hosted_ = std::make_unique<FormInHostWindow>(*host, monitors, std::move(services), std::move(forms.clock),
                                                     std::move(forms.ringing));
    else
        everyMonitor_ = std::make_unique<FormsOnEveryMonitor>(monitors, std::move(services), std::move(forms.clock),
                                                              forms.use, std::move(forms.dark));
}

bool Shell::start()
{
    return hosted_ ? hosted_->start() : everyMonitor_->start();
}

void Shell::end()
{
    if (hosted_)
        hosted_->end();
    else if (endProgram_)
        endProgram_();
}

}  // namespace shell
