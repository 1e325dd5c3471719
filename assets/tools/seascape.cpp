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
constexpr double kSunX = 0.745, kSunY = 0.507, kSunR = 0.031;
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
    const double g = 0.30 * bump(d, 0.45) + 0.5 * bump(d, 0.15) + 0.9 * bump(d, 0.05) + 0.35 * horizonBand;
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
    const double px = (X - 0.6) * depth * 5.0;
    const double pz = depth * 7.5;
    const double wx = fbm(px * 0.5, pz * 0.5, kCloudWarp, 3) * 0.45;
    const double wz = fbm(px * 0.5 + 5.2, pz * 0.5 - 1.3, kCloudWarp, 3) * 0.45;
    auto density = [&](double ox, double oz) {
        return fbm(px + wx + ox, pz + wz + oz, kCloudSeed, 7, 0.58);
    };
    const double n = density(0, 0);
    // Fewer clouds in the top-left corner, where the date is written, and
    // near the horizon band around the sun.
    const double calmCorner = bump(std::sqrt(X * X * 0.6 + Y * Y * 1.4), 0.32);
    // Clouds gather in loose groups with clear sky between them.
    const double groups = fbm(px * 0.22 + 3.0, pz * 0.22, kCloudSeed + 99, 2);
    const double threshold = -0.05 - 0.22 * groups + 0.30 * calmCorner + 0.10 * bump(Y - kBandY, 0.05);
    const double cover = smoothstep(threshold, threshold + 0.32, n);
    if (cover <= 0)
        return {0, {}};
    // Self shadowing: denser toward the sun means this side is in shade.
    const double toSunX = kSunX * kAspect - X, toSunY = kSunY - Y;
    const double len = std::sqrt(toSunX * toSunX + toSunY * toSunY) + 1e-9;
    const double n2 = density(toSunX / len * 0.25, toSunY / len * 0.12 * depth);
    // The sun is below the clouds: the sides toward it glow gold and rose,
    // the rest is white going lavender in its own shade.
    const double towardSun = clamp01((n - n2) * 3.5 + 0.45);
    const double sunNear = bump(sunDistance(X, Y), 0.5);
    const double lowness = smoothstep(0.0, kHorizon, Y);
    const double core = smoothstep(0.2, 0.9, cover) * clamp01((n2 - n) * 2 + 0.5);
    const Rgb away = mix(rgb255(246, 240, 248), rgb255(150, 128, 176), core * 0.75);
    const Rgb gold = mix(rgb255(255, 214, 150), rgb255(255, 176, 120), lowness);
    Rgb c = mix(away, gold, towardSun * (0.1 + 0.55 * sunNear + 0.35 * lowness));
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
    // Thicker and thinner along its length, its top heaped in lobes.
    const double swell = 0.55 + 0.9 * (0.5 + 0.5 * fbm(X * 2.6, 4.2, kBandEdge + 1, 3));
    const double lobes = 0.5 + 0.5 * fbm(X * 5, 1.3, kBandEdge, 4);
    const double top = kBandY - (0.016 * swell + 0.012 * lobes) * ends;
    const double bottom = kBandY + (0.010 * swell + 0.006 * (0.5 + 0.5 * fbm(X * 9, 7.1, kBandEdge, 4))) * ends;
    const double inside = std::min(Y - top, bottom - Y);
    if (inside < -0.006)
        return {0, {}};
    const double texture = fbm(X * 22, Y * 90, kBandSeed, 5);
    const double cover = smoothstep(-0.004, 0.006, inside + 0.004 * texture) * ends;
    const double sunNear = bump(sunDistance(X, Y), 0.16);
    Rgb c = mix(rgb255(92, 58, 82), rgb255(126, 72, 78), 0.5 + 0.5 * texture);
    c = mix(c, rgb255(178, 92, 70), sunNear * 0.6);
    const double rim = bump(inside, 0.0045);
    c = mix(c, rgb255(255, 214, 140), clamp01(rim * (0.25 + 1.4 * sunNear)));
    return {cover, c};
}

double sunDisk(double X, double Y)
{
    return smoothstep(kSunR + 0.0025, kSunR - 0.0015, sunDistance(X, Y));
}

// Sky with its clouds and the sun, for any point above the horizon (also
// used for what the sea and the wet sand reflect).
Rgb sky(double X, double Y, bool withClouds, bool withSun = true)
{
    Rgb c = add(skyRamp(Y), sunGlow(X, Y));
    // A pale veil of high haze keeps the top-left corner calm and light.
    const double veil = bump(std::sqrt(X * X + Y * Y * 2), 0.38);
    c = mix(c, rgb255(170, 160, 206), veil * 0.45 * (0.8 + 0.2 * fbm(X * 3, Y * 3, kVeilSeed, 3)));
    const double disk = withSun ? sunDisk(X, Y) : 0.0;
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
        // Gullies running down the slope and patches of scrub.
        const double gullies = ridged(X * 38 + 2 * fbm(X * 6, Y * 6, kHillSeed + 3, 2), Y * 9, kHillSeed + 2, 3);
        const double scrub = fbm(X * 90, Y * 70, kHillSeed + 4, 3);
        Rgb h = mix(rgb255(30, 24, 38), rgb255(66, 48, 62), clamp01(0.35 + 0.5 * gullies + 0.25 * scrub));
        // Haze thickens toward the foot, the crest is back-lit.
        h = mix(h, rgb255(92, 70, 96), 0.35 * smoothstep(0.5 * near, 0.0, above));
        h = mix(h, rgb255(196, 120, 100), bump(near - above, 0.0022) * 0.7);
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
    Rgb refl = sky(X, std::max(0.0, reflY), false, false);
    const double fresnel = mix(0.92, 0.55, smoothstep(0.0, 0.2, below));
    Rgb c = mix(rgb255(30, 40, 78), refl, fresnel);
    // Headlands mirrored in the water at the left.
    const double u = X / kAspect;
    const double mirror = std::max(nearHeadland(u + 0.006 * wave), farHeadland(u + 0.006 * wave) * 0.8) * 0.85;
    if (below < mirror)
        c = mix(c, rgb255(60, 46, 72), clamp01(0.55 + 0.5 * wave) * std::sqrt(1 - below / mirror)
                    * smoothstep(0.0, 0.012, mirror - below));
    // Long swells: darker troughs, lit crests, fading out near the horizon.
    const double swell = fbm(X * 4, wz * 0.35, kWaveSeed + 3, 3);
    const double calm = 1 - 0.55 * bump(Y - 0.66, 0.06);  // under the title
    c = scale(c, 1 + (0.10 * wave + 0.06 * swell) * smoothstep(0.0, 0.05, below) * calm);
    // The glitter path of the sun.
    const double width = 0.018 + 0.45 * below;
    const double path = bump(X - kSunX * kAspect, width) * bump(below, 0.22);
    const double sparkle = smoothstep(0.45, 0.85, fbm(wx * 3.2, wz * 2.4, kGlintSeed, 3) * 0.5 + 0.5);
    c = add(c, scale(rgb255(255, 214, 150), path * (0.35 + 1.5 * sparkle)));
    return c;
}

// Lacy foam: the zero lines of a noise field, thick where the noise is flat.
double lace(double X, double Y, double fx, double fy, uint32_t seed)
{
    const double n = fbm(X * fx, Y * fy, seed, 4);
    return 1 - smoothstep(0.02, 0.14, std::fabs(n));
}

// One line of breaking waves. Along its length the wave is in places still
// a smooth wall with a thin white lip, in places broken into a tumbling mass
// of whitewater that spills forward as lace. Farther lines are thinner.
struct Breaker {
    double line, face, mass, spread, breaking;
};

double foamTexture(double X, double Y, uint32_t seed)
{
    // Cauliflower-like clumps: ridged noise over soft noise.
    return clamp01(0.3 * ridged(X * 30, Y * 70, seed, 3) + 0.7 * (0.5 + 0.6 * fbm(X * 16, Y * 42, seed + 3, 5)));
}

Rgb surf(double X, double Y, Rgb water)
{
    const Breaker breakers[] = {
        {kFarSurf - 0.028, 0.004, 0.004, 0.010, 0.25},
        {kFarSurf, 0.008, 0.007, 0.020, 0.45},
        {kNearSurf, 0.015, 0.013, 0.038, 0.7}};
    Rgb c = water;
    const double sunSide = bump(X - kSunX * kAspect, 0.35);
    for (size_t i = 0; i < std::size(breakers); ++i) {
        const Breaker& b = breakers[i];
        const uint32_t k = uint32_t(i) * 31u;
        const double line = b.line + 0.016 * fbm(X * 1.6, double(i) * 3.1, kSurfSeed + k, 3)
            + 0.004 * fbm(X * 7, double(i) * 1.7, kSurfSeed + k + 1, 3);
        const double dy = Y - line;
        if (dy < -b.mass * 1.2 - 0.002 || dy > b.face + b.mass + b.spread)
            continue;
        // How far the wave has broken here, 0 (smooth) to 1 (all foam).
        const double broken = smoothstep(0.3, 0.7, 0.5 + 0.9 * fbm(X * 2.2, 0.5 + i, kFoamSeed + k, 3) + b.breaking - 0.5);
        const double face = b.face * (0.75 + 0.4 * broken);
        // The face: back-lit green under the lip, deepening to blue-grey.
        if (dy >= 0 && dy < face) {
            const double f = dy / face;
            Rgb wall = mix(rgb255(110, 160, 140), rgb255(46, 58, 86), dpow(f, 0.6));
            wall = add(wall, scale(rgb255(255, 190, 120), 0.45 * sunSide * (1 - f) * (1 - f)));
            c = mix(c, wall, 0.9 * (0.3 + 0.7 * broken));
        } else if (dy < 0) {
            // The back of the wave darkens the water just behind the crest.
            c = scale(c, 1 - 0.18 * bump(dy, 0.006) * (0.4 + 0.6 * double(i) / 2));
        }
        // The lip: a thin bright line along the crest.
        const double lip = bump(dy, 0.0012 + 0.0006 * double(i)) * dpow(broken, 1.5) * 0.95;
        // Whitewater: rises above the crest where the wave explodes and
        // covers the face, its top edge torn.
        const double tex = foamTexture(X, Y, kFoamSeed + k + 11);
        const double top = -b.mass * broken * (0.4 + 0.6 * (0.5 + 0.5 * fbm(X * 30, 0.7, kFoamSeed + k + 5, 3)));
        const double massBottom = face + b.mass * broken * (0.5 + 0.9 * (0.5 + 0.5 * fbm(X * 18, 2.5 + i, kFoamSeed + k + 9, 3)));
        double foam = 0;
        if (dy > top && dy < massBottom) {
            const double inMass = smoothstep(top, top + 0.002, dy) * broken;
            foam = inMass * smoothstep(0.3, 0.62, tex + 0.12 * broken);
        }
        // Lace spreading forward in front of the wave.
        if (dy > face * 0.5) {
            const double ahead = (dy - face * 0.5) / (massBottom - face * 0.5 + b.spread);
            const double patches = smoothstep(-0.2, 0.4, fbm(X * 8, Y * 20, kFoamLace + k + 2, 3));
            const double lacy = std::max(lace(X, Y, 14, 48, kFoamLace + k), 0.7 * lace(X, Y, 30, 90, kFoamLace + k + 1))
                * (0.4 + 0.6 * tex) * patches;
            foam = std::max(foam, lacy * smoothstep(1.0, 0.2, ahead) * (0.35 + 0.65 * broken) * smoothstep(0.0, 0.1, ahead));
        }
        foam = clamp01(std::max(foam, lip));
        // Foam is lit warm on top, in lavender shade below.
        // Clumps lit from above: brighter where the foam rises toward the top.
        const double slope = foamTexture(X, Y - 0.0015, kFoamSeed + k + 11) - tex;
        const double light = clamp01(0.6 + 3.5 * slope + 0.35 * (tex - 0.5) - 0.45 * smoothstep(top, massBottom, dy));
        const Rgb lit = mix(rgb255(255, 246, 238), rgb255(255, 226, 186), sunSide * 0.7);
        const Rgb shade = rgb255(176, 168, 196);
        c = mix(c, mix(shade, lit, light), foam);
    }
    return c;
}

// Where the last foam runs up the sand: a meandering line of scallops.
double swashLine(double X)
{
    const double cusps = 1 - std::fabs(dsin(X * 26 + 2.5 * fbm(X * 4, 0.3, kSurfSeed + 6, 2)));
    return kSwash + 0.014 * fbm(X * 3.5, 2.2, kSurfSeed + 5, 4) - 0.006 * cusps;
}

// Wet sand mirroring the clouds, with ripples and drier sand nearer.
Rgb beach(double X, double Y)
{
    const double swash = swashLine(X);
    const double past = Y - swash;
    // Ripple marks parallel to the water line, closer together farther away.
    const double depth = 1.0 / (Y - kHorizon);
    const double ripple = dsin(2 * kPi * (depth * 2.2 + 0.6 * fbm(X * 5, Y * 9, kRippleSeed, 3)))
        * (0.5 + 0.5 * fbm(X * 9, Y * 14, kRippleSeed + 1, 2));
    // A flat wet surface mirrors the sky about the horizon.
    const double reflY = 2 * kHorizon - Y + 0.006 * ripple;
    const Rgb refl = sky(X, std::max(0.0, reflY), true);
    const double texture = fbm(X * 40, Y * 40, kSandSeed, 4);
    const Rgb sand = mix(rgb255(158, 116, 80), rgb255(116, 82, 60), 0.5 + 0.5 * texture);
    // Thin water film right at the swash, then wet sand drying toward the viewer.
    const double film = smoothstep(0.02, -0.005, past);
    const double puddles = smoothstep(0.0, 0.3, fbm(X * 3.5, Y * 9, kSandSeed + 1, 4));
    const double wet = clamp01(0.68 + 0.3 * film + 0.25 * puddles - 0.4 * smoothstep(0.02, 0.17, past));
    Rgb c = mix(sand, {refl.r * 0.98, refl.g * 0.84, refl.b * 0.66}, wet);
    c = scale(c, 1 + 0.06 * ripple * (1.2 - wet));
    // Grain of the sand where it shows through the wet sheen.
    c = scale(c, 1 + 0.05 * fbm(X * 260, Y * 330, kSandSeed + 2, 2) * (1.1 - wet));
    // The foam edge where the last wave runs out.
    const double edge = bump(past, 0.0025) * (0.4 + 0.6 * lace(X, Y, 40, 40, kFoamLace + 7));
    const double scum = (past < 0 ? smoothstep(-0.04, 0.0, past) : 0) * lace(X, Y, 36, 110, kFoamLace + 9);
    c = mix(c, rgb255(248, 240, 232), clamp01(edge + 0.7 * scum));
    // Glints of sun on the wet sand.
    const double glint = smoothstep(0.86, 0.98, fbm(X * 70, Y * 420, kGlintSeed + 3, 2) * 0.5 + 0.5);
    c = add(c, scale(rgb255(255, 220, 170), glint * wet * 0.45 * bump(X - kSunX * kAspect, 0.5)));
    // The nearest sand darkens a little so the credit in the corner reads.
    c = scale(c, 1 - 0.3 * smoothstep(0.88, 1.0, Y) * smoothstep(0.55, 1.0, X / kAspect));
    return c;
}

Rgb scene(double u, double v)
{
    const double X = u * kAspect, Y = v;
    Rgb c;
    if (Y < kHorizon) {
        c = headlands(X, Y, sky(X, Y, true));
    } else {
        const double swash = swashLine(X);
        if (Y < swash) {
            c = surf(X, Y, sea(X, Y));
            // The last thin sheet of water over the sand.
            const double sheet = smoothstep(swash - 0.03, swash, Y);
            if (sheet > 0)
                c = mix(c, beach(X, Y), 0.6 * sheet);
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
