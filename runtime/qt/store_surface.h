// A window's pixels sent through Qt's backing store: the program keeps a
// window-sized image of them, and Qt sends what was painted in it to the
// window system. Used where the X server cannot keep the pixels itself
// (runtime/qt/x_surface.h): on Wayland, and for a miniature.
#pragma once

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <functional>

namespace rt::qt {

// A piece of the window larger than this many pixels is painted and sent in
// bands of kSendBandLines: Qt's backing store copies each piece it sends
// into a buffer of the piece's size (up to 16 MB, kept for good, for a
// window of 3840 x 2160) when the X server's shared memory is not used;
// where the X server keeps the pixels, the bands bound the one scratch image
// every piece is painted in (1 MB at that size).
inline constexpr qint64 kLargePiecePixels = 256 * 1024;
inline constexpr int kSendBandLines = 64;

class StoreSurface {
public:
    // Paints the region, in window pixels.
    using PaintRegion = std::function<void(QPainter& painter, const QRegion& region)>;

    explicit StoreSurface(QWindow& window);

    void resize(const QSize& size) { store_.resize(size); }
    // Paints the region and sends it to the window, large pieces in bands.
    void paint(const QRegion& region, const PaintRegion& paintRegion);
    // Paints the whole window at once, with the painter of the store's own
    // image, and sends it.
    void paintWhole(const QRect& whole, const std::function<void(QPainter& painter)>& paintAll);
    // Sends the area again as the store holds it.
    void show(const QRect& area) { store_.flush(area); }
    // What the store holds; for checks.
    QImage read() const;

private:
    void paintAndSend(const QRegion& region, const PaintRegion& paintRegion);

    QBackingStore store_;
    bool sendsInPieces_;  // large regions go to the window system in bands
};

}  // namespace rt::qt
