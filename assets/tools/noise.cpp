/*
 * Computes repeatable noise from coordinates and a seed, with no stored state. A hash turns grid
 * points into random bits, gradientNoise blends the slopes picked by the four corners of a cell,
 * and fbm and ridged sum that noise over finer and finer octaves.
 */
#include "noise.h"

#include <cmath>

namespace pics {

uint32_t hash2(int32_t x, int32_t y, uint32_t seed)
{
    // Unsigned products wrap by definition, so the bits are the same on any machine.
    uint32_t h = seed * 0x9E3779B9u;
    h ^= uint32_t(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Keeps the top 24 bits and divides by 2^24, so the result is at least 0 and below 1.
double lattice01(int32_t x, int32_t y, uint32_t seed)
{
    return (hash2(x, y, seed) >> 8) * (1.0 / 16777216.0);
}

namespace {

// Sixteen fixed unit gradient directions.
constexpr double kGrad[16][2] = {
    {1, 0}, {0.92388, 0.38268}, {0.70711, 0.70711}, {0.38268, 0.92388},
    {0, 1}, {-0.38268, 0.92388}, {-0.70711, 0.70711}, {-0.92388, 0.38268},
    {-1, 0}, {-0.92388, -0.38268}, {-0.70711, -0.70711}, {-0.38268, -0.92388},
    {0, -1}, {0.38268, -0.92388}, {0.70711, -0.70711}, {0.92388, -0.38268}};

// Runs from 0 to 1 with zero first and second derivatives at both ends, which hides the cell
// borders.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

double corner(int32_t ix, int32_t iy, double dx, double dy, uint32_t seed)
{
    const double* g = kGrad[hash2(ix, iy, seed) & 15];
    return g[0] * dx + g[1] * dy;
}

}  // namespace

double gradientNoise(double x, double y, uint32_t seed)
{
    // floor, unlike a cast, rounds down below zero too: -0.25 gives cell -1 and offset 0.75.
    const double fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = int32_t(fx), iy = int32_t(fy);
    const double dx = x - fx, dy = y - fy;
    const double u = fade(dx), v = fade(dy);
    const double a = corner(ix, iy, dx, dy, seed);
    const double b = corner(ix + 1, iy, dx - 1, dy, seed);
    const double c = corner(ix, iy + 1, dx, dy - 1, seed);
    const double d = corner(ix + 1, iy + 1, dx - 1, dy - 1, seed);
    const double ab = a + (b - a) * u, cd = c + (d - c) * u;
    // Unit slopes reach about 0.707 at the cell centre, so 1.4 stretches the range to roughly
    // -1..1. At grid points the result is 0.
    return 1.4 * (ab + (cd - ab) * v);
}

double fbm(double x, double y, uint32_t seed, int octaves, double gain)
{
    // cos/sin of 37 degrees, a fixed turn between octaves.
    constexpr double c = 0.79863551, s = 0.60181502;
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * gradientNoise(x, y, seed + uint32_t(o) * 1013u);
        norm += amp;
        // The turn and shift keep the grids of successive octaves from lining up.
        const double nx = (c * x - s * y) * 2.03 + 17.1;
        const double ny = (s * x + c * y) * 2.03 - 9.7;
        x = nx;
        y = ny;
        amp *= gain;
    }
    // Dividing by the summed weights keeps the range whatever the gain; octaves must be at least
    // 1.
    return sum / norm;
}

double ridged(double x, double y, uint32_t seed, int octaves)
{
    constexpr double c = 0.79863551, s = 0.60181502;
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Peaks at 1 where the noise crosses zero, giving thin crests; squaring narrows them, so
        // noise of 0.5 yields 0.25.
        const double n = 1 - std::fabs(gradientNoise(x, y, seed + uint32_t(o) * 7919u));
        sum += amp * n * n;
        norm += amp;
        const double nx = (c * x - s * y) * 2.1 + 5.3;
        const double ny = (s * x + c * y) * 2.1 + 11.9;
        x = nx;
        y = ny;
        amp *= 0.5;
    }
    return sum / norm;
}

}  // namespace pics
