// What a screen-saver host's window shows: a window as large as its monitor
// shows the clock as the monitor would; a smaller one is a preview, laid
// out for a screen of the window's shape as high as the monitor and shown
// shrunk to fit the window.
#pragma once

#include "runtime/geometry.h"

namespace rt {

struct HostFrame {
    Size screen;           // the screen size the clock is laid out for
    bool preview = false;  // shown shrunk to the window, and silent
};

// For a window of `window` pixels on a monitor of `monitor` pixels.
HostFrame hostFrame(Size window, Size monitor);

}  // namespace rt
