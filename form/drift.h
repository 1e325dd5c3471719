// The clock's wandering against burn-in: where the dial, hands and captions
// stand, relative to their own places, at a moment of the hour. They take
// one step every few minutes round a small loop that starts and ends, on
// the hour, where they stand undrifted.
#pragma once

#include "runtime/geometry.h"

namespace drift {

inline constexpr int kStepMinutes = 4;
inline constexpr int kStepsPerLoop = 60 / kStepMinutes;  // one loop an hour
// The farthest the clock goes from its place: this share of the screen's
// smaller side.
inline constexpr double kFarthestShare = 0.01;

// The farthest, in whole pixels, on a screen of this smaller side.
int farthest(int smallerSidePixels);

// The offset in pixels at a moment (seconds since midnight) on a screen of
// this smaller side. Zero at every full hour; never farther than
// farthest(smallerSidePixels) from zero.
rt::Point offsetAt(int secondOfDay, int smallerSidePixels);

}  // namespace drift
