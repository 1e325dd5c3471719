/*
 * Turns a time of day into hand positions, then positions or mark indices, as radians from Rad,
 * into picture corners; nothing is stored.
 */
#include "clock/dial.h"

#include <cmath>

#include "runtime/numeric.h"

namespace dial {

double Rad(float grad)
{
    const float quotient = grad / 180.0f;
    return quotient * 3.141592654;
}

HandPositions HandPositionsAt(int hour, int minute, int second)
{
    // At 15:30:00 the hour is 12.5, which at 30 degrees a step makes 375, the same direction as
    // 15, so hours past 12 need no reducing.
    return HandPositions{
        float(hour) + float(minute) / 60.0f - 3.0f,
        float(minute) + float(second) / 60.0f - 15.0f,
        rt::Sng(second - 15),
    };
}

Place BeadPlace(float bead, double radians, double step, double width, Centre centre)
{
    return Place{bead * std::cos(radians * step) * width + centre.x - width / 2,
                 bead * std::sin(radians * step) * width + centre.y - width / 2};
}

Place MarkPlace(double radians, double step, int32_t radius, double width, Centre centre)
{
    return Place{radius * std::cos(radians * step) + centre.x - width / 2,
                 radius * std::sin(radians * step) + centre.y - width / 2};
}

}  // namespace dial
