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
    return HandPositions{
        float(hour) + float(minute) / 60.0f - 3.0f,
        float(minute) + float(second) / 60.0f - 15.0f,
        rt::Sng(second - 15),
    };
}

Place BeadPlace(float bead, float position, double step, double width, Centre centre)
{
    return Place{bead * std::cos(Rad(position) * step) * width + centre.x - width / 2,
                 bead * std::sin(Rad(position) * step) * width + centre.y - width / 2};
}

Place MarkPlace(float mark, double step, int32_t radius, double width, Centre centre)
{
    return Place{radius * std::cos(Rad(mark) * step) + centre.x - width / 2,
                 radius * std::sin(Rad(mark) * step) + centre.y - width / 2};
}

}  // namespace dial
