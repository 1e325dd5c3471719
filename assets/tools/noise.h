// Deterministic lattice noise: the same numbers on every machine and run.
#pragma once

#include <cstdint>

namespace pics {

// A well-mixed 32-bit hash of two lattice coordinates and a seed.
uint32_t hash2(int32_t x, int32_t y, uint32_t seed);

// Uniform value in [0, 1) for one lattice point.
double lattice01(int32_t x, int32_t y, uint32_t seed);

// Smooth gradient noise, roughly in [-1, 1].
double gradientNoise(double x, double y, uint32_t seed);

// Fractal sum of gradient noise: octaves of doubling frequency and falling
// amplitude, each turned a little against the last to hide the lattice.
double fbm(double x, double y, uint32_t seed, int octaves, double gain = 0.5);

// Ridged variant (sharp crests), in [0, 1].
double ridged(double x, double y, uint32_t seed, int octaves);

}  // namespace pics
