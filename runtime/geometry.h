// Window pixels: points, sizes and rectangles, whole or fractional.
#pragma once

#include <algorithm>

namespace rt {

struct Size {
    int width = 0;
    int height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Size&, const Size&) = default;
};

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct RectF {
    double x = 0, y = 0, width = 0, height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Whether the pixel at p lies inside: the half-open rectangle meets the
    // pixel's square.
    bool meetsPixel(Point p) const { return !isEmpty() && p.x + 1 > x && p.x < right() && p.y + 1 > y && p.y < bottom(); }
    friend bool operator==(const RectF&, const RectF&) = default;
};

}  // namespace rt
