// A 32-bit top-down DIB section with a memory device context over it: the
// form's drawing surfaces. GDI draws text into it; pictures are copied into
// its pixels directly, one 0x00RRGGBB word a pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/geometry.h"
#include "runtime/win32/win32.h"

namespace rt::win32 {

// Decoded picture pixels: premultiplied 0xAARRGGBB, row after row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    PixelRect intersected(const PixelRect& o) const;
};

class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(Size size);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;

    bool isNull() const { return !bits_; }
    Size size() const { return size_; }
    PixelRect rect() const { return {0, 0, size_.width, size_.height}; }
    HDC dc() const { return dc_; }
    uint32_t* row(int y) const { return bits_ + ptrdiff_t(y) * size_.width; }

    void fill(const PixelRect& area, uint32_t rgb);
    // Scales every channel of the area's pixels to this share, in percent.
    void scale(const PixelRect& area, int percent);
    // Copies the same area of another bitmap of the same size.
    void copyFrom(const Bitmap& other, const PixelRect& area);
    // Draws pixels at `at`, over what is there, inside `clip` only: a
    // transparent pixel leaves what is beneath.
    void blend(const Pixels& picture, Point at, const PixelRect& clip);
    // Copies pixels at `at`, inside `clip` only, alpha dropped.
    void put(const Pixels& picture, Point at, const PixelRect& clip);

private:
    void release();

    Size size_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// A picture stretched to a size, each pixel interpolated between the four
// nearest of the picture as a smooth stretch does.
Pixels stretched(const Pixels& picture, Size to);

}  // namespace rt::win32
