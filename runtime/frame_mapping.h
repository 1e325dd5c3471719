// The form's frame in its window. The form is laid out for a frame size;
// a window of that size shows it pixel for pixel, and a smaller one (a
// screen-saver host's preview) shows all of it shrunk, a miniature.
#pragma once

#include <cmath>

#include "runtime/geometry.h"

namespace rt {

struct FrameMapping {
    Size window;
    Size frameSize;  // empty: the window's own size

    Size frame() const { return frameSize.isEmpty() ? window : frameSize; }
    bool miniature() const { return frame() != window; }
    // The frame's pixel under a window pixel, such as where the pointer is.
    Point toFrame(double x, double y) const
    {
        if (miniature() && !window.isEmpty()) {
            x = x * frame().width / window.width;
            y = y * frame().height / window.height;
        }
        return Point{int(std::lround(x)), int(std::lround(y))};
    }
};

}  // namespace rt
