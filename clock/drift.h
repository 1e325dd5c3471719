// The clock's wandering against burn-in: where the dial, hands and captions
// stand, relative to their own places, at a moment of the hour. They take
// one step every few minutes round a small loop that starts and ends, on
// the hour, where they stand undrifted.
#pragma once

#include "runtime/geometry.h"

namespace dial {

inline constexpr int kDriftStepMinutes = 4;
inline constexpr int kDriftStepsPerLoop = 60 / kDriftStepMinutes;  // one loop an hour
// The farthest the clock goes from its place: this share of the screen's
// smaller side.
inline constexpr double kDriftFarthestShare = 0.01;

// The farthest, in whole pixels, on a screen of this smaller side.
int driftFarthest(int smallerSidePixels);

// The offset in pixels at a moment (seconds since midnight) on a screen of
// this smaller side. Zero at every full hour; never farther than
// driftFarthest(smallerSidePixels) from zero.
rt::Point driftOffsetAt(int secondOfDay, int smallerSidePixels);

}  // namespace dial
