// Small numeric helpers for the picture generator. The transcendental
// functions are our own series, not libm's: libm picks CPU-specific
// variants at run time whose last bits may differ from machine to machine,
// and the pictures must come out byte for byte the same everywhere.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pics {

constexpr double kPi = 3.14159265358979323846;

inline double clamp01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
inline double mix(double a, double b, double t) { return a + (b - a) * t; }
inline double smoothstep(double e0, double e1, double x)
{
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// e^x by range reduction to |r| <= ln2/2 and a Taylor series.
inline double dexp(double x)
{
    if (x < -700)
        return 0;
    if (x > 700)
        x = 700;
    constexpr double ln2 = 0.69314718055994530942;
    const double k = std::floor(x / ln2 + 0.5);
    const double r = x - k * ln2;
    double term = 1, sum = 1;
    for (int n = 1; n < 16; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, int(k));
}

// Natural logarithm via frexp and the atanh series.
inline double dlog(double x)
{
    if (x <= 0)
        return -745;
    int e = 0;
    double m = std::frexp(x, &e);  // m in [0.5, 1)
    if (m < 0.70710678118654752) {
        m *= 2;
        --e;
    }
    const double s = (m - 1) / (m + 1), s2 = s * s;
    double term = s, sum = 0;
    for (int n = 1; n < 40; n += 2) {
        sum += term / n;
        term *= s2;
    }
    return 2 * sum + e * 0.69314718055994530942;
}

inline double dpow(double a, double b) { return a <= 0 ? 0 : dexp(b * dlog(a)); }

// sin by reduction to [-pi, pi] and a Taylor series.
inline double dsin(double x)
{
    x -= 2 * kPi * std::floor(x / (2 * kPi) + 0.5);
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n < 13; ++n) {
        term *= -x2 / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}
inline double dcos(double x) { return dsin(x + kPi / 2); }

// Gaussian bump exp(-(d/sigma)^2).
inline double bump(double d, double sigma) { return dexp(-(d * d) / (sigma * sigma)); }

}  // namespace pics

namespace pics {

// atan2 from sqrt and a series: two argument halvings bring |t| under 0.2.
inline double datan(double t)
{
    bool neg = t < 0;
    if (neg)
        t = -t;
    bool inv = t > 1;
    if (inv)
        t = 1 / t;
    t = t / (1 + std::sqrt(1 + t * t));
    t = t / (1 + std::sqrt(1 + t * t));
    const double t2 = t * t;
    double term = t, sum = 0;
    for (int n = 1; n < 30; n += 2) {
        sum += term / n;
        term *= -t2;
    }
    sum *= 4;
    if (inv)
        sum = kPi / 2 - sum;
    return neg ? -sum : sum;
}

inline double datan2(double y, double x)
{
    if (x > 0)
        return datan(y / x);
    if (x < 0)
        return y >= 0 ? datan(y / x) + kPi : datan(y / x) - kPi;
    return y > 0 ? kPi / 2 : (y < 0 ? -kPi / 2 : 0);
}

}  // namespace pics
