// Decides which half-hour point of the day a tick of the bell timer strikes,
// so that every point is struck exactly once. A timer whose tick slipped
// past a point's second still strikes it, a little late; a second that holds
// two ticks strikes once; and a point that went by before the program started,
// or while the machine slept, stays silent rather than ringing out of time.
#pragma once

#include "runtime/datetime.h"

namespace bells {

inline constexpr int kPointSeconds = 30 * 60;
// How late a point may still be struck when no tick fell in its second.
inline constexpr int kLateSeconds = 3;
// Ticks further apart than this mean the clock was suspended or set: the
// points in between are let go.
inline constexpr int kMaxGapSeconds = 5;

// The point this tick strikes, as seconds since midnight, or -1. `now` is
// the clock's reading in whole seconds; `lastTick` and `lastStruck` are the
// guard's memory, kept by the caller from one tick to the next.
int DuePoint(const rt::DateTime& now, rt::DateTime& lastTick, rt::DateTime& lastStruck);

}  // namespace bells
