#include "clock/drift.h"

#include <cmath>
#include <numbers>

namespace dial {

namespace {
constexpr int kSecondsPerStep = kDriftStepMinutes * 60;
}

int driftFarthest(int smallerSidePixels)
{
    return int(std::floor(smallerSidePixels * kDriftFarthestShare));
}

// A circle through the undrifted place, as wide as the farthest reach: the
// clock goes round it once an hour, a few pixels a step, so every pixel
// around each sprite's edge is shown and shaded in turn.
rt::Point driftOffsetAt(int secondOfDay, int smallerSidePixels)
{
    const int reach = driftFarthest(smallerSidePixels);
    if (reach <= 0)
        return {};
    const int step = (secondOfDay / kSecondsPerStep) % kDriftStepsPerLoop;
    const double angle = 2.0 * std::numbers::pi * step / kDriftStepsPerLoop;
    const double radius = reach / 2.0;
    rt::Point p{int(std::lround(radius - radius * std::cos(angle))), int(std::lround(radius * std::sin(angle)))};
    // Rounding may carry a point a fraction past the reach: pulled back in.
    while (p.x * p.x + p.y * p.y > reach * reach)
        p.x > std::abs(p.y) ? --p.x : p.y += (p.y > 0 ? -1 : 1);
    return p;
}

}  // namespace dial
