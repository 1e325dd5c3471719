/*
 * Keeps the form's frame as a full-size image, repaints the given region of it, and draws the
 * whole image scaled to the window at each call.
 */
#include "runtime/qt/miniature.h"

#include <QPainter>

namespace rt::qt {

void Miniature::paint(StoreSurface& store, const QSize& frame, const QSize& window, double ratio,
                      const QRegion& region, const StoreSurface::PaintRegion& paintRegion)
{
    // A fresh image starts without defined contents, so the region passed along with a new pixel
    // size must cover the whole frame.
    if (frame_.size() != frame * ratio) {
        frame_ = QImage(frame * ratio, QImage::Format_RGB32);
        frame_.setDevicePixelRatio(ratio);
    }
    {
        // The inner block ends this painter before frame_ is read for scaling.
        QPainter painter(&frame_);
        paintRegion(painter, region);
    }
    const QRect whole(QPoint(0, 0), window);
    store.paintWhole(whole, [&](QPainter& painter) {
        painter.drawImage(whole, frame_.scaled(whole.size() * painter.device()->devicePixelRatio(),
                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    });
}

}  // namespace rt::qt
