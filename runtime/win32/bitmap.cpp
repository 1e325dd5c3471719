/*
 * Keeps pixels in memory that GDI and plain C++ loops both write. The constructor selects a DIB
 * section into a memory device context, so text drawn through dc() and words written through row()
 * land in the same storage. The pixel methods clip their area to the bitmap, wait for GDI with
 * GdiFlush, and then walk the rows. Decoded pictures come in through blend or put, after stretched
 * where another size is wanted.
 */
#include "runtime/win32/bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace rt::win32 {

PixelRect PixelRect::intersected(const PixelRect& o) const
{
    const int l = std::max(x, o.x), t = std::max(y, o.y);
    const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // Rectangles that only touch give the all-zero one: columns 0 to 10 and 10 to 15 make l and r
    // both 10. Loops over that result run no rows.
    return r > l && b > t ? PixelRect{l, t, r - l, b - t} : PixelRect{};
}

Bitmap::Bitmap(Size size) : size_(size)
{
    if (size.isEmpty())
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, which lets row() step by exactly the width.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_) {
        // With the size back to empty, rect() is empty too, so the pixel methods clip to nothing
        // and never touch the null bits_.
        size_ = Size{};
        return;
    }
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
    bits_ = static_cast<uint32_t*>(bits);
}

Bitmap::~Bitmap()
{
    release();
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : size_(std::exchange(other.size_, Size{})), dc_(std::exchange(other.dc_, nullptr)),
      bitmap_(std::exchange(other.bitmap_, nullptr)), previous_(std::exchange(other.previous_, nullptr)),
      bits_(std::exchange(other.bits_, nullptr))
{
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    // Without this test, moving a bitmap onto itself would release its handles before taking them
    // over.
    if (this != &other) {
        release();
        size_ = std::exchange(other.size_, Size{});
        dc_ = std::exchange(other.dc_, nullptr);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        previous_ = std::exchange(other.previous_, nullptr);
        bits_ = std::exchange(other.bits_, nullptr);
    }
    return *this;
}

void Bitmap::release()
{
    if (dc_) {
        // GDI does not delete a bitmap that is still selected into a context, so the earlier
        // object goes back in first.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_)
        DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    bits_ = nullptr;
}

void Bitmap::fill(const PixelRect& area, uint32_t rgb)
{
    const PixelRect a = area.intersected(rect());
    GdiFlush();  // GDI may still be drawing into the pixels
    for (int y = a.y; y < a.bottom(); ++y)
        std::fill_n(row(y) + a.x, a.width, rgb);
}

void Bitmap::scale(const PixelRect& area, int percent)
{
    const PixelRect a = area.intersected(rect());
    GdiFlush();
    const uint32_t share = uint32_t(percent);
    const auto channel = [share](uint32_t pixel, int shift) {
        // The 50 rounds to the nearest value: 255 at 50 percent is (12750 + 50) / 100 = 128. The
        // division happens before the shift back into place.
        return (((pixel >> shift) & 0xFFu) * share + 50u) / 100u << shift;
    };
    for (int y = a.y; y < a.bottom(); ++y)
        for (uint32_t* p = row(y) + a.x; p != row(y) + a.right(); ++p)
            *p = channel(*p, 16) | channel(*p, 8) | channel(*p, 0);
}

void Bitmap::copyFrom(const Bitmap& other, const PixelRect& area)
{
    const PixelRect a = area.intersected(rect()).intersected(other.rect());
    GdiFlush();
    for (int y = a.y; y < a.bottom(); ++y)
        std::memcpy(row(y) + a.x, other.row(y) + a.x, size_t(a.width) * sizeof(uint32_t));
}

namespace {
// Source over destination, with the source premultiplied.
inline uint32_t over(uint32_t src, uint32_t dst)
{
    const uint32_t a = src >> 24;
    if (a == 255)
        return src & 0x00FFFFFF;
    if (a == 0)
        return dst;
    const uint32_t keep = 255 - a;
    const auto channel = [&](int shift) {
        const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        // The source already carries its alpha, so only the destination is weighted: s = 100 with
        // alpha 128 over d = 200 gives 100 + (200 * 127 + 127) / 255 = 200. The cap keeps a source
        // channel larger than its alpha from spilling into the next channel.
        return std::min<uint32_t>(255, s + (d * keep + 127) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}
}  // namespace

void Bitmap::blend(const Pixels& picture, Point at, const PixelRect& clip)
{
    const PixelRect a = PixelRect{at.x, at.y, picture.width, picture.height}.intersected(clip).intersected(rect());
    GdiFlush();
    for (int y = a.y; y < a.bottom(); ++y) {
        // The area is in bitmap coordinates, and subtracting `at` turns it into the picture's:
        // with at.x = -5 and an area starting at column 0, reading starts at picture column 5.
        const uint32_t* src = picture.argb.data() + ptrdiff_t(y - at.y) * picture.width + (a.x - at.x);
        uint32_t* dst = row(y) + a.x;
        for (int x = 0; x < a.width; ++x)
            dst[x] = over(src[x], dst[x]);
    }
}

void Bitmap::put(const Pixels& picture, Point at, const PixelRect& clip)
{
    const PixelRect a = PixelRect{at.x, at.y, picture.width, picture.height}.intersected(clip).intersected(rect());
    GdiFlush();
    for (int y = a.y; y < a.bottom(); ++y) {
        const uint32_t* src = picture.argb.data() + ptrdiff_t(y - at.y) * picture.width + (a.x - at.x);
        uint32_t* dst = row(y) + a.x;
        for (int x = 0; x < a.width; ++x)
            dst[x] = src[x] & 0x00FFFFFF;
    }
}

namespace {
// Where each target pixel's centre falls between two picture pixels.
struct Tap {
    int first, second;
    uint32_t weight;  // of the second, 0 to 256
};

// `from` must be at least 1, or the clamp's bounds cross; stretched returns early for empty
// pictures.
std::vector<Tap> taps(int from, int to)
{
    std::vector<Tap> out(size_t(std::max(to, 0)));
    const double scale = double(from) / to;
    for (int i = 0; i < to; ++i) {
        // Shrinking 4 pixels to 2 puts target 0 at 0.5 * 2 - 0.5 = 0.5, halfway between pixels 0
        // and 1, weight 128. Enlarging 2 to 4 puts target 0 at -0.25, which the clamp moves to 0
        // so that the edge pixel repeats.
        const double at = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(from - 1));
        const int first = int(at);
        out[size_t(i)] = {first, std::min(first + 1, from - 1), uint32_t(std::lround((at - first) * 256))};
    }
    return out;
}

inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // The weights add up to 256 and the 128 rounds: 10 and 20 with w = 64 give (1920 + 1280 +
        // 128) >> 8 = 13. The result cannot pass 255, so no channel carries into its neighbour.
        out |= ((ca * (256 - w) + cb * w + 128) >> 8) << shift;
    }
    return out;
}
}  // namespace

Pixels stretched(const Pixels& picture, Size to)
{
    Pixels out;
    if (picture.isEmpty() || to.isEmpty())
        return out;
    out.width = to.width;
    out.height = to.height;
    out.argb.resize(size_t(to.width) * to.height);
    // Columns and rows are worked out once each; every target pixel then mixes across the upper
    // row, across the lower row, and finally between the two results.
    const std::vector<Tap> xs = taps(picture.width, to.width);
    const std::vector<Tap> ys = taps(picture.height, to.height);
    for (int y = 0; y < to.height; ++y) {
        const Tap& ty = ys[size_t(y)];
        const uint32_t* upper = picture.argb.data() + ptrdiff_t(ty.first) * picture.width;
        const uint32_t* lower = picture.argb.data() + ptrdiff_t(ty.second) * picture.width;
        uint32_t* dst = out.argb.data() + ptrdiff_t(y) * to.width;
        for (int x = 0; x < to.width; ++x) {
            const Tap& tx = xs[size_t(x)];
            dst[x] = mix(mix(upper[tx.first], upper[tx.second], tx.weight),
                         mix(lower[tx.first], lower[tx.second], tx.weight), ty.weight);
        }
    }
    return out;
}

}  // namespace rt::win32
