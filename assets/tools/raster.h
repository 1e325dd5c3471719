// Image buffers of the generator and the steps between drawing and encoding.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace pics {

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..1
};

inline Rgb rgb255(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
inline Rgb mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgb scale(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};

Rgb8 toRgb8(Rgb c);

// Premultiplied RGBA in doubles, 0..1.
struct RgbaImage {
    int w = 0, h = 0;
    std::vector<double> px;  // 4 per pixel
    RgbaImage() = default;
    RgbaImage(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_ * 4, 0.0) {}
    double* at(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
    const double* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
};

// RGB in floats, 0..1 (the photograph).
struct RgbImage {
    int w = 0, h = 0;
    std::vector<float> px;  // 3 per pixel
    RgbImage() = default;
    RgbImage(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_ * 3, 0.f) {}
    float* at(int x, int y) { return &px[(size_t(y) * w + x) * 3]; }
    const float* at(int x, int y) const { return &px[(size_t(y) * w + x) * 3]; }
};

// Draws with QPainter on a transparent canvas `ss` times finer than the
// w x h result and averages each ss x ss block: clean antialiasing that
// does not depend on the painter's own coverage rules. The painter's unit
// is one pixel of the result times `unit` (the 1x design pixel when
// drawing a 2x picture with unit 2).
RgbaImage paintSupersampled(int w, int h, double unit, int ss,
                            const std::function<void(QPainter&)>& draw);

// Evaluates a coverage-and-colour function on an ss x ss grid inside each
// pixel and averages it. `shade` gets design coordinates (pixel / unit) and
// returns premultiplied RGBA.
using ShadeFn = std::function<void(double x, double y, double out[4])>;
RgbaImage shadeSupersampled(int w, int h, double unit, int ss, const ShadeFn& shade);

// Composites `top` over `bottom` (both premultiplied, same size).
void over(RgbaImage& bottom, const RgbaImage& top);

// Separable Gaussian blur of the photograph buffer.
void gaussianBlur(RgbImage& im, double sigma);

QImage toQImage(const RgbaImage& im);          // ARGB32 premultiplied
QImage toQImage(const RgbImage& im);           // RGB32
std::vector<uint8_t> toRgb8Bytes(const RgbImage& im);

}  // namespace pics
