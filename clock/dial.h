// Where the dial's pictures stand: the ring of marks and the beads of the
// three hands, for a time of day. Pure arithmetic, kept apart from the form
// so that a place can be worked out, and checked, without a window.
//
// Angles are in degrees, 0 pointing from the centre to 3 o'clock and growing
// clockwise on screen (y grows downward). Places are worked out in double
// and rounded once to single when stored in Left or Top.
#pragma once

#include <cstdint>

namespace dial {

// Degrees per unit of each hand's position, and per index of each kind of mark.
inline constexpr double kMinuteMarkStep = 6;
inline constexpr double kHourMarkStep = 30;
inline constexpr double kHourHandStep = 30;
inline constexpr double kMinuteHandStep = 6;
inline constexpr double kSecondHandStep = 6;

inline constexpr float kLastMinuteMark = 59;
inline constexpr float kLastHourMark = 11;

// Degrees to radians. The quotient is kept in single precision like the
// callers' angles, and the constant is 3.141592654 rather than pi to full
// double precision, so every angle comes out exactly as the dial's figures
// were worked out.
double Rad(float grad);

// Each hand's position for a time of day, in steps from 3 o'clock:
// subtracting 15 minutes or seconds, or 3 hours, turns the clock's
// 12 o'clock into that direction. The quotients by 60 are single
// precision, like the positions themselves.
struct HandPositions {
    float hour;
    float minute;
    float second;
};
HandPositions HandPositionsAt(int hour, int minute, int second);

// A picture's left and top, before they are stored.
struct Place {
    double left;
    double top;
};

struct Centre {
    int32_t x;
    int32_t y;
};

// Bead `bead` of a hand at a position of `radians` (the position taken
// through Rad) times `step`: one bead width apart along the hand's ray,
// bead 0 on the centre.
Place BeadPlace(float bead, double radians, double step, double width, Centre centre);

// A mark of the ring at `radians` (its index taken through Rad) times
// `step`, `radius` from the centre. Its top edge lies half its *width* above
// its point of the ring, so marks less high than wide sit a little high; the
// dial was laid out that way.
Place MarkPlace(double radians, double step, int32_t radius, double width, Centre centre);

}  // namespace dial
