// Pictures shaded pixel by pixel: the cannonball, the second-hand bar, the
// waving flag and the lifebuoy.
#include "art.h"

#include "mathx.h"

#include <cmath>

namespace pics {

namespace {

constexpr int kSupersample = 8;

void put(double out[4], Rgb c, double a)
{
    out[0] = c.r * a;
    out[1] = c.g * a;
    out[2] = c.b * a;
    out[3] = a;
}

struct Vec3 {
    double x, y, z;
};
Vec3 normalized(Vec3 v)
{
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / n, v.y / n, v.z / n};
}
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

RgbaImage drawMinuteMark(double unit)
{
    const Vec3 light = normalized({-0.6, -0.7, 0.55});
    const Vec3 half = normalized({light.x, light.y, light.z + 1});
    const Vec3 bounce = normalized({0.7, 0.6, 0.2});
    return shadeSupersampled(int(20 * unit), int(16 * unit), unit, kSupersample,
                             [&](double x, double y, double out[4]) {
        const double cx = 10.0, cy = 8.0, r = 7.4;
        const double dx = (x - cx) / r, dy = (y - cy) / r;
        const double d2 = dx * dx + dy * dy;
        if (d2 >= 1)
            return;
        const Vec3 n{dx, dy, std::sqrt(1 - d2)};
        const double diffuse = std::max(0.0, dot(n, light));
        const double specular = dpow(std::max(0.0, dot(n, half)), 38);
        // Reflected light from below-right lifts the rim out of the core shadow.
        const double rim = std::max(0.0, dot(n, bounce)) * (1 - n.z) * 0.9;
        const Rgb iron = rgb255(104, 105, 112);
        Rgb c = scale(iron, 0.22 + 1.05 * diffuse + 0.5 * rim);
        c = add(c, scale(rgb255(255, 255, 255), 0.75 * specular));
        c = add(c, scale(rgb255(120, 130, 150), 0.12 * rim));
        put(out, c, 1);
    });
}

RgbaImage drawSecondBead(double unit)
{
    return shadeSupersampled(int(25 * unit), int(7 * unit), unit, kSupersample,
                             [](double x, double y, double out[4]) {
        if (y < 2 || y >= 5)
            return;
        // Rounded bar: light catches the upper edge, the lower edge is dark.
        const double t = (y - 2) / 3;  // 0 top .. 1 bottom
        Rgb c = mix(rgb255(96, 98, 110), rgb255(22, 22, 28), smoothstep(0.0, 1.0, t));
        c = mix(c, rgb255(44, 45, 52), bump(t - 0.45, 0.3) * 0.5);
        // The small highlight near the right end.
        const double hx = (x - 20.6) / 2.3, hy = (y - 2.9) / 0.75;
        const double glint = dexp(-(hx * hx + hy * hy) * 1.6);
        c = mix(c, rgb255(236, 238, 246), glint * 0.95);
        put(out, c, 1);
    });
}

RgbaImage drawFlagFrame(double unit, int phase, int phases)
{
    const double phi = 2 * kPi * phase / phases;
    return shadeSupersampled(int(105 * unit), int(75 * unit), unit, kSupersample / 2,
                             [phi](double x, double y, double out[4]) {
        // Staff with a gilt knob.
        const double knobDx = x - 2.1, knobDy = y - 2.0;
        if (knobDx * knobDx + knobDy * knobDy < 1.9 * 1.9) {
            const double l = clamp01(0.5 - 0.35 * knobDx - 0.35 * knobDy);
            put(out, mix(rgb255(150, 104, 30), rgb255(255, 226, 120), l), 1);
            return;
        }
        if (x >= 1.0 && x < 3.2 && y > 3.5) {
            const double l = 1 - (x - 1.0) / 2.2;
            put(out, mix(rgb255(92, 62, 34), rgb255(196, 150, 96), l), 1);
            return;
        }
        // Cloth: a wave travelling from the staff to the fly, its amplitude
        // growing away from the staff; the cloth row t is found by a few
        // fixed-point steps since the wave also runs a little along t.
        const double x0 = 3.2, length = 99.5, y0 = 6.0, height = 57.0;
        const double s = (x - x0) / length;
        if (s < 0 || s > 1)
            return;
        const double amp = 5.2 * dpow(s, 0.85);
        const double k = 2 * kPi * 1.15;
        double t = (y - y0) / height;
        for (int i = 0; i < 4; ++i)
            t = (y - y0 - amp * dsin(k * s - 0.9 * t - phi)) / height;
        if (t < 0 || t >= 1)
            return;
        // Fly end frays back a little with the wave.
        const double flyEnd = 1 - 0.018 * (1 + dsin(k - 0.9 * t - phi + 1.2));
        if (s > flyEnd)
            return;
        const double slope = amp * k * dcos(k * s - 0.9 * t - phi) / length;
        const double shade = 1 + 1.8 * slope - 0.05;
        Rgb c = t < 1.0 / 3 ? rgb255(246, 246, 244) : (t < 2.0 / 3 ? rgb255(0, 64, 172) : rgb255(214, 40, 32));
        c = scale(c, std::clamp(shade, 0.55, 1.2));
        if (t < 1.0 / 3 && shade < 1)
            c = mix(c, rgb255(170, 178, 200), (1 - shade) * 0.8);
        put(out, c, 1);
    });
}

RgbaImage drawLifebuoy(int size, bool flat)
{
    const double n = size;
    const Vec3 light = normalized({-0.55, -0.65, 0.6});
    const Vec3 half = normalized({light.x, light.y, light.z + 1});
    const int ss = size <= 32 ? 8 : 4;
    return shadeSupersampled(size, size, 1.0, ss, [&](double x, double y, double out[4]) {
        const double cx = n / 2, cy = n / 2;
        const bool tiny = size <= 16;
        const double R = n * (tiny ? 0.42 : 0.40), ri = n * (tiny ? 0.22 : 0.215);
        const double rc = (R + ri) / 2, rt = (R - ri) / 2;
        const double dx = x - cx, dy = y - cy;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < 1e-9)
            return;
        const double ux = dx / d, uy = dy / d;
        const double theta = datan2(dy, dx);

        // Grab line: festooned outside the ring, seized to it at four points.
        const double sag = std::fabs(dsin(2 * theta));
        const double ropeR = tiny ? R + 1.1 + 0.7 * sag : R + n * 0.02 + n * 0.075 * sag;
        const double ropeW = tiny ? 0.9 : std::max(1.0, n * 0.045);
        const double ropeD = std::fabs(d - ropeR);
        const double u = (d - rc) / rt;
        const bool onRing = std::fabs(u) < 1;
        const bool onRope = ropeD < ropeW / 2 && (d > R - 0.5);
        if (onRing) {
            const double nz = std::sqrt(1 - u * u);
            const Vec3 nn{u * ux, u * uy, nz};
            const double diffuse = std::max(0.0, dot(nn, light));
            const double specular = dpow(std::max(0.0, dot(nn, half)), 24);
            // Eight equal bands, red and white in turn.
            const int band = int(std::floor((theta + kPi) / (kPi / 4) + 0.5)) & 7;
            const bool red = band % 2;
            // Seizings of the line round the ring at the four points.
            const bool seized = std::fabs(dsin(2 * theta)) * rc < std::max(0.9, n * 0.035);
            Rgb c;
            if (flat && seized) {
                put(out, rgb255(192, 192, 192), 1);
                return;
            }
            if (flat) {
                // Two tones per band, for the sixteen colours of a small icon.
                const bool lit = 0.35 + 0.8 * diffuse > 0.72 && std::fabs(u) < 0.8;
                c = red ? (lit ? rgb255(255, 0, 0) : rgb255(128, 0, 0))
                        : (lit ? rgb255(255, 255, 255) : rgb255(192, 192, 192));
                put(out, c, 1);
                return;
            }
            const Rgb base = red ? rgb255(222, 32, 30) : rgb255(246, 246, 242);
            c = scale(base, 0.35 + 0.8 * diffuse);
            c = add(c, scale(rgb255(255, 255, 255), 0.45 * specular));
            if (seized)
                c = mix(c, rgb255(200, 190, 160), 0.85);
            put(out, c, 1);
            return;
        }
        if (onRope) {
            // A twisted line: light and dark strands along it.
            if (flat) {
                put(out, tiny ? rgb255(128, 128, 128) : rgb255(192, 192, 192), 1);
                return;
            }
            const double twist = 0.5 + 0.5 * dsin(theta * n * 0.9 + (d - ropeR) * 2);
            const Rgb c = mix(rgb255(150, 138, 110), rgb255(232, 222, 190), 0.35 + 0.65 * twist * (1 - ropeD / ropeW));
            put(out, c, 1);
        }
    });
}

}  // namespace pics
