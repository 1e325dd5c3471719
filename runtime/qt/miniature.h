// The form's frame shown shrunk into a smaller window (a screen-saver
// host's preview). The frame is painted at its own size, as a window of
// that size would be, and the window shows all of it shrunk: a picture a
// few pixels wide keeps its look only when every pixel of it counts, as
// smooth scaling does. A preview is small, so the whole of it is sent each
// time.
#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>

#include "runtime/qt/store_surface.h"

namespace rt::qt {

class Miniature {
public:
    // Paints the region of the frame (frame pixels, at `ratio` device pixels
    // each) and sends the whole window, of `window` size, through the store.
    void paint(StoreSurface& store, const QSize& frame, const QSize& window, double ratio, const QRegion& region,
               const StoreSurface::PaintRegion& paintRegion);

private:
    QImage frame_;  // the frame at full size
};

}  // namespace rt::qt
