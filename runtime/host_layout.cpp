#include "runtime/host_layout.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// A preview far wider than its monitor would need a frame of hundreds of
// megabytes; beyond this many monitor widths it is squeezed instead.
constexpr int kWidestPreviewInMonitors = 4;
}  // namespace

HostFrame hostFrame(Size window, Size monitor)
{
    const bool smaller = window.width < monitor.width || window.height < monitor.height;
    if (!smaller || window.isEmpty() || monitor.isEmpty())
        return {window, false};
    const double wide = double(window.width) * monitor.height / window.height;
    const int width = int(std::lround(std::clamp(wide, 1.0, double(kWidestPreviewInMonitors) * monitor.width)));
    return {Size{width, monitor.height}, true};
}

}  // namespace rt
