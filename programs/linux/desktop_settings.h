// The desktop's own times, read from its settings.
#pragma once

#include <functional>
#include <string>

#include "programs/linux/desktop_times.h"

namespace programs::desktop {

// The desktop's times as its settings have them now. A setting that cannot
// be read or is out of range is left out, with one line to `warn`.
DesktopTimes readDesktopTimes(const std::function<void(const std::string&)>& warn);

}  // namespace programs::desktop
