// The background photograph: a sunset over the sea seen from a beach.
// Everything is a function of the normalised position, so the 2x picture
// is the same scene with finer detail.
#include "art.h"

#include "mathx.h"
#include "noise.h"

#include <cmath>
#include <thread>
#include <vector>

namespace pics {

namespace {

// Scene layout, in fractions of the picture height (y) and width (x).
constexpr double kAspect = 4.0 / 3.0;
constexpr double kHorizon = 0.555;
constexpr double kSunX = 0.745, kSunY = 0.528, kSunR = 0.026;
constexpr double kBandY = 0.503;     // cloud band in front of the sun
constexpr double kFarSurf = 0.742;   // distant line of breakers
constexpr double kNearSurf = 0.778;  // main breaker
constexpr double kSwash = 0.826;     // where the last foam runs up the sand

enum Seed : uint32_t {
    kCloudSeed = 11, kCloudWarp, kBandSeed, kBandEdge, kHillSeed, kWaveSeed, kGlintSeed,
    kFoamSeed, kFoamLace, kSandSeed, kRippleSeed, kGrainSeed, kVeilSeed, kSurfSeed
};

double sunDistance(double X, double Y)
{
    const double dx = X - kSunX * kAspect, dy = Y - kSunY;
    return std::sqrt(dx * dx + dy * dy);
}

// Colour ramp of the clear sky from the zenith down to the horizon.
Rgb skyRamp(double v)
{
    static const struct { double t; Rgb c; } stops[] = {
        {0.00, rgb255(84, 78, 156)},   {0.30, rgb255(112, 100, 178)}, {0.55, rgb255(150, 120, 182)},
        {0.75, rgb255(200, 142, 168)}, {0.90, rgb255(238, 168, 140)}, {1.00, rgb255(252, 200, 132)}};
    const double t = clamp01(v / kHorizon);
    for (size_t i = 1; i < std::size(stops); ++i)
        if (t <= stops[i].t)
            return mix(stops[i - 1].c, stops[i].c, smoothstep(stops[i - 1].t, stops[i].t, t));
    return stops[std::size(stops) - 1].c;
}

// Glow of the low sun: wide warm haze, a brighter halo, and a band of light
// along the horizon.
Rgb sunGlow(double X, double Y)
{
    const double d = sunDistance(X, Y);
    const double horizonBand = bump(Y - kHorizon, 0.05) * bump(X - kSunX * kAspect, 0.55);
    const double g = 0.28 * bump(d, 0.45) + 0.45 * bump(d, 0.14) + 0.7 * bump(d, 0.045) + 0.3 * horizonBand;
    return scale(rgb255(255, 168, 84), g);
}

struct Clouds {
    double cover;  // 0..1
    Rgb colour;
};

// Scattered clouds on a plane above the sea seen in perspective: big and
// soft overhead, thin and flat near the horizon.
Clouds clouds(double X, double Y)
{
    const double above = kHorizon - Y;
    if (above <= 0.004)
        return {0, {}};
    const double depth = 0.11 / (above + 0.015);
    const double px = (X - 0.6) * depth * 3.2;
    const double pz = depth * 4.2;
    const double wx = fbm(px * 0.7, pz * 0.7, kCloudWarp, 3) * 0.9;
    const double wz = fbm(px * 0.7 + 5.2, pz * 0.7 - 1.3, kCloudWarp, 3) * 0.9;
    auto density = [&](double ox, double oz) {
        return fbm(px + wx + ox, pz + wz + oz, kCloudSeed, 6, 0.55);
    };
    const double n = density(0, 0);
    // Fewer clouds in the top-left corner, where the date is written, and
    // near the horizon band around the sun.
    const double calmCorner = bump(std::sqrt(X * X * 0.6 + Y * Y * 1.4), 0.32);
    const double threshold = -0.06 + 0.30 * calmCorner + 0.10 * bump(Y - kBandY, 0.05);
    const double cover = smoothstep(threshold, threshold + 0.32, n);
    if (cover <= 0)
        return {0, {}};
    // Self shadowing: denser toward the sun means this side is in shade.
    const double toSunX = kSunX * kAspect - X, toSunY = kSunY - Y;
    const double len = std::sqrt(toSunX * toSunX + toSunY * toSunY) + 1e-9;
    const double n2 = density(toSunX / len * 0.25, toSunY / len * 0.12 * depth);
    const double shadow = clamp01((n2 - n) * 3.0 + 0.35);
    const double sunNear = bump(sunDistance(X, Y), 0.5);
    const double lowness = smoothstep(0.0, kHorizon, Y);
    const Rgb lit = mix(rgb255(255, 238, 230), rgb255(255, 196, 120), 0.35 + 0.55 * lowness * sunNear);
    const Rgb shade = mix(rgb255(128, 110, 160), rgb255(170, 120, 140), lowness);
    Rgb c = mix(lit, shade, shadow * 0.8);
    // Silver and gold lining where the cloud is thin and the sun is close.
    const double thin = 4 * cover * (1 - cover);
    c = mix(c, rgb255(255, 222, 150), thin * sunNear * 0.8);
    // Haze of distance toward the horizon.
    const double haze = smoothstep(0.30, 0.0, above);
    return {cover * (1 - 0.35 * haze), mix(c, skyRamp(Y), haze * 0.5)};
}

// The dark cloud band in front of the sun, its edges burning gold.
Clouds cloudBand(double X, double Y)
{
    const double u = X / kAspect;
    const double ends = smoothstep(0.30, 0.52, u) * (1 - smoothstep(0.97, 1.06, u) * 0.3);
    if (ends <= 0)
        return {0, {}};
    const double top = kBandY - 0.022 * ends - 0.010 * fbm(X * 7, 1.3, kBandEdge, 4);
    const double bottom = kBandY + 0.015 * ends + 0.008 * fbm(X * 9, 7.1, kBandEdge, 4);
    const double inside = std::min(Y - top, bottom - Y);
    if (inside < -0.006)
        return {0, {}};
    const double texture = fbm(X * 22, Y * 90, kBandSeed, 5);
    const double cover = smoothstep(-0.004, 0.006, inside + 0.004 * texture) * ends;
    const double sunNear = bump(sunDistance(X, Y), 0.16);
    Rgb c = mix(rgb255(92, 58, 82), rgb255(126, 72, 78), 0.5 + 0.5 * texture);
    c = mix(c, rgb255(178, 92, 70), sunNear * 0.6);
    const double rim = bump(inside, 0.0045);
    c = mix(c, rgb255(255, 214, 140), clamp01(rim * (0.25 + 1.1 * sunNear)));
    return {cover, c};
}

double sunDisk(double X, double Y)
{
    return smoothstep(kSunR + 0.0025, kSunR - 0.0015, sunDistance(X, Y));
}

// Sky with its clouds and the sun, for any point above the horizon (also
// used for what the sea and the wet sand reflect).
Rgb sky(double X, double Y, bool withClouds)
{
    Rgb c = add(skyRamp(Y), sunGlow(X, Y));
    // A pale veil of high haze keeps the top-left corner calm and light.
    const double veil = bump(std::sqrt(X * X + Y * Y * 2), 0.38);
    c = mix(c, rgb255(170, 160, 206), veil * 0.45 * (0.8 + 0.2 * fbm(X * 3, Y * 3, kVeilSeed, 3)));
    const double disk = sunDisk(X, Y);
    c = mix(c, mix(rgb255(255, 200, 110), rgb255(255, 250, 226), 1 - sunDistance(X, Y) / kSunR * 0.6),
            disk);
    if (withClouds) {
        const Clouds cl = clouds(X, Y);
        c = mix(c, cl.colour, cl.cover);
    }
    const Clouds band = cloudBand(X, Y);
    c = mix(c, band.colour, band.cover);
    return c;
}

// Heights above the horizon of the two headlands at the left.
double nearHeadland(double u)
{
    const double body = 0.088 * (1 - smoothstep(0.10, 0.225, u)) * (1 - 0.35 * smoothstep(0.0, 0.12, u));
    const double cliff = 0.03 * smoothstep(0.235, 0.205, u);
    const double h = body + cliff * (u < 0.235 ? 1 : 0);
    return h > 0 ? h + 0.008 * ridged(u * 18, 0.5, kHillSeed, 4) * smoothstep(0.0, 0.01, h) : 0.0;
}
double farHeadland(double u)
{
    const double body = 0.042 * (1 - smoothstep(0.22, 0.43, u));
    return body > 0 ? body + 0.006 * ridged(u * 26, 3.5, kHillSeed + 1, 3) * smoothstep(0.0, 0.01, body) : 0.0;
}

Rgb headlands(double X, double Y, Rgb behind)
{
    const double u = X / kAspect;
    const double above = kHorizon - Y;
    Rgb c = behind;
    const double far = farHeadland(u);
    if (far > 0) {
        const double a = smoothstep(-0.0015, 0.0015, far - above);
        c = mix(c, mix(rgb255(118, 86, 120), rgb255(150, 110, 136), above / 0.05), a * 0.92);
    }
    const double near = nearHeadland(u);
    if (near > 0) {
        const double a = smoothstep(-0.0015, 0.0015, near - above);
        const double texture = fbm(X * 60, Y * 60, kHillSeed + 2, 4);
        Rgb h = mix(rgb255(34, 26, 42), rgb255(60, 44, 58), 0.5 + 0.5 * texture);
        // Back-lit crest.
        h = mix(h, rgb255(150, 96, 90), bump(near - above, 0.0025) * 0.6);
        c = mix(c, h, a);
    }
    return c;
}

// The open sea: reflected sky, wave texture and the glitter path of the sun.
Rgb sea(double X, double Y)
{
    const double below = Y - kHorizon;
    const double depth = 0.05 / (below + 0.004);
    const double wx = (X - kSunX * kAspect) * depth * 9;
    const double wz = depth * 26;
    const double wave = fbm(wx, wz, kWaveSeed, 5);
    // Waves tilt toward the viewer and reflect higher sky.
    const double reflY = kHorizon - below * (1.4 + 0.9 * wave) - 0.004;
    Rgb refl = sky(X, std::max(0.0, reflY), false);
    const double fresnel = mix(0.92, 0.55, smoothstep(0.0, 0.2, below));
    Rgb c = mix(rgb255(30, 40, 78), refl, fresnel);
    // Headlands mirrored in the water at the left.
    const double u = X / kAspect;
    const double mirror = std::max(nearHeadland(u + 0.004 * wave), farHeadland(u) * 0.8);
    if (below < mirror * 0.9)
        c = mix(c, rgb255(44, 34, 56), 0.75 * smoothstep(0.0, 0.01, mirror * 0.9 - below));
    // Long swells: darker troughs, lit crests, fading out near the horizon.
    const double swell = fbm(X * 4, wz * 0.35, kWaveSeed + 3, 3);
    const double calm = 1 - 0.55 * bump(Y - 0.66, 0.06);  // under the title
    c = scale(c, 1 + (0.10 * wave + 0.06 * swell) * smoothstep(0.0, 0.05, below) * calm);
    // The glitter path of the sun.
    const double width = 0.018 + 0.45 * below;
    const double path = bump(X - kSunX * kAspect, width) * bump(below, 0.22);
    const double sparkle = smoothstep(0.45, 0.85, fbm(wx * 3.2, wz * 2.4, kGlintSeed, 3) * 0.5 + 0.5);
    c = add(c, scale(rgb255(255, 214, 150), path * (0.35 + 1.5 * sparkle)));
    // Surf at the foot of the near headland.
    const double foot = nearHeadland(u) > 0.01 ? bump(below - 0.004, 0.004) * (0.5 + 0.5 * fbm(X * 80, 0, kFoamSeed, 3)) : 0;
    c = mix(c, rgb255(230, 220, 226), clamp01(foot));
    return c;
}

// Lacy foam: the zero lines of a noise field, thick where the noise is flat.
double lace(double X, double Y, double fx, double fy, uint32_t seed)
{
    const double n = fbm(X * fx, Y * fy, seed, 4);
    return 1 - smoothstep(0.0, 0.09, std::fabs(n));
}

// One breaking wave along y = line: foam crest, back-lit face, whitewater.
// Farther waves are thinner; along each wave the foam comes and goes.
struct Breaker {
    double line, height, spread, breaking;
};

Rgb surf(double X, double Y, Rgb water)
{
    const Breaker breakers[] = {
        {kFarSurf - 0.030, 0.004, 0.006, 0.25}, {kFarSurf, 0.008, 0.016, 0.45}, {kNearSurf, 0.016, 0.036, 0.75}};
    Rgb c = water;
    const double sunSide = bump(X - kSunX * kAspect, 0.3);
    for (size_t i = 0; i < std::size(breakers); ++i) {
        const Breaker& b = breakers[i];
        const uint32_t k = uint32_t(i) * 31u;
        const double line = b.line + 0.009 * fbm(X * 2.2, double(i) * 3.1, kSurfSeed + k, 3)
            + 0.003 * fbm(X * 9, double(i) * 1.7, kSurfSeed + k + 1, 3);
        const double dy = Y - line;
        if (dy < -0.012 || dy > b.height * 1.6 + b.spread)
            continue;
        // Where along its length the wave is breaking.
        const double along = smoothstep(-0.15, 0.25, fbm(X * 3.0, 0.5, kFoamSeed + k, 3) + b.breaking - 0.5);
        const double height = b.height * (0.6 + 0.6 * along);
        // Dark trough ahead of the wave, then the face, lit green at its lip.
        if (dy < 0) {
            const double trough = bump(dy + 0.004, 0.004) * 0.25 * (i + 1) / 3.0;
            c = scale(c, 1 - trough);
        } else if (dy < height) {
            const double f = dy / height;
            Rgb face = mix(rgb255(96, 150, 132), rgb255(38, 60, 80), dpow(f, 0.7));
            face = add(face, scale(rgb255(255, 186, 110), 0.35 * sunSide * (1 - f)));
            c = mix(c, face, smoothstep(0.0, 0.0015, dy) * 0.9);
        }
        const double torn = fbm(X * 34, Y * 50, kFoamSeed + k + 7, 4);
        // The crest, white where it breaks.
        const double crest = bump(dy + 0.0005, 0.0015 + 0.0025 * along) * smoothstep(0.05, 0.6, along + 0.3 * torn);
        // Whitewater tumbling down the face and spreading forward as lace.
        double white = 0;
        if (dy > 0) {
            const double body = smoothstep(height * 0.2, height * 0.9, dy)
                * (1 - smoothstep(height, height + b.spread, dy));
            const double texture = 0.45 + 0.55 * lace(X, Y, 28, 85, kFoamLace + k);
            white = body * along * texture * (0.7 + 0.5 * torn);
        }
        const double foam = clamp01(std::max(crest, white));
        const Rgb foamColour = mix(rgb255(246, 240, 240), rgb255(255, 230, 196), sunSide * 0.6);
        c = mix(c, scale(foamColour, 0.88 + 0.12 * torn), foam);
    }
    return c;
}

// Wet sand mirroring the clouds, with ripples and drier sand nearer.
Rgb beach(double X, double Y)
{
    const double swash = kSwash + 0.008 * fbm(X * 6, 2.2, kSurfSeed + 5, 4);
    const double past = Y - swash;
    const double ripple = fbm(X * 14, Y * 120, kRippleSeed, 3);
    // A flat wet surface mirrors the sky about the horizon.
    const double reflY = 2 * kHorizon - Y + 0.006 * ripple;
    const Rgb refl = sky(X, std::max(0.0, reflY), true);
    const double texture = fbm(X * 40, Y * 40, kSandSeed, 4);
    const Rgb sand = mix(rgb255(150, 112, 82), rgb255(112, 80, 62), 0.5 + 0.5 * texture);
    // Thin water film right at the swash, then wet sand drying toward the viewer.
    const double film = smoothstep(0.02, -0.005, past);
    const double puddles = smoothstep(0.0, 0.3, fbm(X * 3.5, Y * 9, kSandSeed + 1, 4));
    const double wet = clamp01(0.55 + 0.35 * film + 0.25 * puddles - 0.45 * smoothstep(0.0, 0.17, past));
    Rgb c = mix(sand, {refl.r * 0.98, refl.g * 0.84, refl.b * 0.66}, wet);
    c = mix(c, rgb255(96, 70, 58), 0.12 * ripple);
    // The foam edge where the last wave runs out.
    const double edge = bump(past, 0.0025) * (0.4 + 0.6 * lace(X, Y, 40, 40, kFoamLace + 7));
    const double scum = (past < 0 ? smoothstep(-0.04, 0.0, past) : 0) * lace(X, Y, 36, 110, kFoamLace + 9);
    c = mix(c, rgb255(248, 240, 232), clamp01(edge + 0.7 * scum));
    // Glints of sun on the wet sand.
    const double glint = smoothstep(0.7, 0.95, fbm(X * 120, Y * 300, kGlintSeed + 3, 2) * 0.5 + 0.5);
    c = add(c, scale(rgb255(255, 220, 170), glint * wet * 0.5));
    // The nearest sand darkens a little so the credit in the corner reads.
    c = scale(c, 1 - 0.18 * smoothstep(0.90, 1.0, Y) * smoothstep(0.5, 1.0, X / kAspect));
    return c;
}

Rgb scene(double u, double v)
{
    const double X = u * kAspect, Y = v;
    Rgb c;
    if (Y < kHorizon) {
        c = headlands(X, Y, sky(X, Y, true));
    } else {
        const double swash = kSwash + 0.008 * fbm(X * 6, 2.2, kSurfSeed + 5, 4);
        if (Y < swash) {
            c = surf(X, Y, sea(X, Y));
        } else {
            c = beach(X, Y);
        }
    }
    // Film grain.
    const double grain = gradientNoise(u * 1400, v * 1050, kGrainSeed);
    return add(c, {grain * 0.012, grain * 0.012, grain * 0.012});
}

}  // namespace

RgbImage drawSeascape(int w, int h)
{
    RgbImage im(w, h);
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            for (int y = int(t); y < h; y += int(threads)) {
                for (int x = 0; x < w; ++x) {
                    const Rgb c = scene((x + 0.5) / w, (y + 0.5) / h);
                    float* p = im.at(x, y);
                    p[0] = float(c.r);
                    p[1] = float(c.g);
                    p[2] = float(c.b);
                }
            }
        });
    }
    for (std::thread& t : pool)
        t.join();
    // A touch of softness, as through a real lens.
    gaussianBlur(im, 0.6 * w / 1600.0);
    return im;
}

}  // namespace pics
