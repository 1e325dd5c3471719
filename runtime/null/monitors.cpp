/*
 * Starts with one primary monitor sized from the default screen, and replaces the list before
 * telling the follower, if any.
 */
#include "runtime/null/monitors.h"

namespace rt::null {

NullMonitors::NullMonitors()
{
    Monitor primary;
    primary.size = Size{primary.screen.pixelWidth, primary.screen.pixelHeight};
    primary.primary = true;
    now_.push_back(primary);
}

void NullMonitors::change(std::vector<Monitor> monitors)
{
    now_ = std::move(monitors);
    if (changed_)
        changed_();
}

}  // namespace rt::null
