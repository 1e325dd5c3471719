/*
 * Produces the generator's image buffers and converts them to 8-bit output. Drawings come either
 * from a QPainter callback or from a shading function; both are sampled on a finer grid and
 * averaged into premultiplied doubles, which over can then stack. The photograph buffer is blurred
 * in floating point. Rounding to bytes is left to the conversion functions, so compositing and
 * blurring add no 8-bit rounding of their own.
 */
#include "raster.h"

#include "mathx.h"

#include <QPainter>

#include <cmath>

namespace pics {

// Clamping comes before the cast because a larger value would wrap: 2.0 would become 510 and then
// 254. Halves round up, so 0.5 gives 128.
Rgb8 toRgb8(Rgb c)
{
    auto q = [](double v) { return uint8_t(std::lround(clamp01(v) * 255.0)); };
    return {q(c.r), q(c.g), q(c.b)};
}

RgbaImage paintSupersampled(int w, int h, double unit, int ss,
                            const std::function<void(QPainter&)>& draw)
{
    QImage big(w * ss, h * ss, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        // The inner scope destroys the painter, which ends painting before the canvas is read
        // below.
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing, true);
        // With unit 2 and ss 4 one design unit covers 8 canvas pixels, which average down to 2
        // result pixels.
        p.scale(unit * ss, unit * ss);
        draw(p);
    }
    RgbaImage out(w, h);
    // Combines the 0..255 scale and the block average in one factor: 1/4080 for ss 4. Plain
    // averaging is right because the canvas is premultiplied, so clear samples add no colour.
    const double norm = 1.0 / (255.0 * ss * ss);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double s[4] = {0, 0, 0, 0};
            for (int j = 0; j < ss; ++j) {
                const QRgb* line = reinterpret_cast<const QRgb*>(big.constScanLine(y * ss + j));
                for (int i = 0; i < ss; ++i) {
                    const QRgb c = line[x * ss + i];
                    s[0] += qRed(c);
                    s[1] += qGreen(c);
                    s[2] += qBlue(c);
                    s[3] += qAlpha(c);
                }
            }
            double* o = out.at(x, y);
            for (int k = 0; k < 4; ++k)
                o[k] = s[k] * norm;
        }
    }
    return out;
}

RgbaImage shadeSupersampled(int w, int h, double unit, int ss, const ShadeFn& shade)
{
    RgbaImage out(w, h);
    const double inv = 1.0 / (ss * ss);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double s[4] = {0, 0, 0, 0};
            for (int j = 0; j < ss; ++j) {
                for (int i = 0; i < ss; ++i) {
                    // Zeroed for every sample, so shade may return without writing where nothing
                    // is drawn.
                    double o[4] = {0, 0, 0, 0};
                    // Samples sit at the centres of the subcells: for ss 2 the offsets are 0.25
                    // and 0.75, so pixel 3 with unit 2 is first sampled at 3.25 / 2 = 1.625.
                    shade((x + (i + 0.5) / ss) / unit, (y + (j + 0.5) / ss) / unit, o);
                    for (int k = 0; k < 4; ++k)
                        s[k] += o[k];
                }
            }
            double* o = out.at(x, y);
            for (int k = 0; k < 4; ++k)
                o[k] = s[k] * inv;
        }
    }
    return out;
}

void over(RgbaImage& bottom, const RgbaImage& top)
{
    // The same formula serves colour and alpha: 0.5 over 0.5 gives an alpha of 0.5 + 0.5 * 0.5 =
    // 0.75. The loop runs over bottom's size, so top must be at least as large.
    for (size_t i = 0; i < bottom.px.size(); i += 4) {
        const double a = top.px[i + 3];
        for (int k = 0; k < 4; ++k)
            bottom.px[i + k] = top.px[i + k] + bottom.px[i + k] * (1 - a);
    }
}

namespace {

// Covers three sigmas to each side and at least one pixel; sigma 0.6 gives radius 2 and five
// weights. Dividing by the sum makes them add up to 1, so the blur keeps overall brightness.
std::vector<float> gaussianKernel(double sigma)
{
    const int r = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<float> k(size_t(2 * r + 1));
    double sum = 0;
    for (int i = -r; i <= r; ++i) {
        const double v = dexp(-(i * i) / (2 * sigma * sigma));
        k[size_t(i + r)] = float(v);
        sum += v;
    }
    for (float& v : k)
        v = float(v / sum);
    return k;
}

}  // namespace

void gaussianBlur(RgbImage& im, double sigma)
{
    if (sigma <= 0)
        return;
    const std::vector<float> k = gaussianKernel(sigma);
    const int r = int(k.size() / 2);
    // The horizontal pass writes here so that it never reads pixels it has already blurred. The
    // vertical pass then reads only this copy and can write straight into im.
    std::vector<float> tmp(im.px.size());
    for (int y = 0; y < im.h; ++y) {
        for (int x = 0; x < im.w; ++x) {
            float s[3] = {0, 0, 0};
            for (int i = -r; i <= r; ++i) {
                // Beyond the border the edge pixel is repeated, so the edges do not darken.
                const int xx = std::clamp(x + i, 0, im.w - 1);
                const float* p = im.at(xx, y);
                for (int c = 0; c < 3; ++c)
                    s[c] += k[size_t(i + r)] * p[c];
            }
            for (int c = 0; c < 3; ++c)
                tmp[(size_t(y) * im.w + x) * 3 + c] = s[c];
        }
    }
    for (int y = 0; y < im.h; ++y) {
        for (int x = 0; x < im.w; ++x) {
            float s[3] = {0, 0, 0};
            for (int i = -r; i <= r; ++i) {
                const int yy = std::clamp(y + i, 0, im.h - 1);
                const float* p = &tmp[(size_t(yy) * im.w + x) * 3];
                for (int c = 0; c < 3; ++c)
                    s[c] += k[size_t(i + r)] * p[c];
            }
            float* o = im.at(x, y);
            for (int c = 0; c < 3; ++c)
                o[c] = s[c];
        }
    }
}

QImage toQImage(const RgbaImage& im)
{
    QImage out(im.w, im.h, QImage::Format_ARGB32_Premultiplied);
    auto q = [](double v) { return int(std::lround(clamp01(v) * 255.0)); };
    for (int y = 0; y < im.h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < im.w; ++x) {
            const double* p = im.at(x, y);
            const int a = q(p[3]);
            // Premultiplied ARGB needs every channel to be no larger than alpha. Colour 0.6 with
            // alpha 0.4 would be 153 against 102, so it is capped at 102.
            line[x] = qRgba(std::min(q(p[0]), a), std::min(q(p[1]), a), std::min(q(p[2]), a), a);
        }
    }
    return out;
}

QImage toQImage(const RgbImage& im)
{
    // Going through toRgb8Bytes gives the image exactly the same rounded values as the raw byte
    // output.
    const std::vector<uint8_t> bytes = toRgb8Bytes(im);
    QImage out(im.w, im.h, QImage::Format_RGB32);
    for (int y = 0; y < im.h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const uint8_t* b = &bytes[size_t(y) * im.w * 3];
        for (int x = 0; x < im.w; ++x)
            line[x] = qRgb(b[3 * x], b[3 * x + 1], b[3 * x + 2]);
    }
    return out;
}

// Keeps the buffer's layout: rows from the top, three bytes per pixel, no padding between rows.
std::vector<uint8_t> toRgb8Bytes(const RgbImage& im)
{
    std::vector<uint8_t> out(im.px.size());
    for (size_t i = 0; i < im.px.size(); ++i)
        out[i] = uint8_t(std::lround(clamp01(im.px[i]) * 255.0));
    return out;
}

}  // namespace pics
