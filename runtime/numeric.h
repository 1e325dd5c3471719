// The numeric rules the handlers rely on: 16- and 32-bit conversions that
// round ties to even and fail when out of range, Int as floor, and
// single-precision storage that fails instead of storing inf or NaN.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace rt {

// A failed runtime operation. Resume-next handlers swallow it; everything
// else lets it travel to the caller.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct OverflowError : Error {
    OverflowError() : Error("overflow") {}
};

namespace detail {
inline double roundHalfEven(double x)
{
    // nearbyint honours the current rounding mode; the default mode is
    // round-to-nearest-even, which is the rule we want.
    return std::nearbyint(x);
}
}  // namespace detail

// Conversion to a 16-bit signed integer.
inline int16_t CInt(double x)
{
    if (!std::isfinite(x))
        throw OverflowError();
    double r = detail::roundHalfEven(x);
    if (r < -32768.0 || r > 32767.0)
        throw OverflowError();
    return static_cast<int16_t>(r);
}

// Conversion to a 32-bit signed integer, same rounding.
inline int32_t CLng(double x)
{
    if (!std::isfinite(x))
        throw OverflowError();
    double r = detail::roundHalfEven(x);
    if (r < -2147483648.0 || r > 2147483647.0)
        throw OverflowError();
    return static_cast<int32_t>(r);
}

// Int rounds down.
inline double Int(double x)
{
    return std::floor(x);
}

// Storing a double into a single-precision variable rounds it once; a value
// that is not a finite single is an overflow (division by zero included).
inline float Sng(double x)
{
    if (!std::isfinite(x) || std::fabs(x) > std::numeric_limits<float>::max())
        throw OverflowError();
    return static_cast<float>(x);
}

// Division that fails on a zero divisor instead of producing inf or NaN.
inline double Div(double a, double b)
{
    if (b == 0.0)
        throw Error("division by zero");
    return a / b;
}

}  // namespace rt
