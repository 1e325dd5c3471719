// A picture stretched to many times its size (a photograph over a screen
// larger than it), kept stretched a tile at a time where small repaints
// ask for it: each second's repaint under the moved hands then copies
// pixels instead of stretching them again, and only the tiles under the
// hands' reach are ever kept, not the window-sized stretch.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>

#include <cstdint>
#include <unordered_map>

namespace rt::qt {

class StretchTiles {
public:
    // Tiles of a band's lines each way.
    static constexpr int kSide = 64;
    // The most pixels kept (12 MB): the dial's reach at 3840 x 2160.
    static constexpr qint64 kBudgetPixels = qint64(3) << 20;

    // Draws, within the painter's clip `piece`, what drawing the `source`
    // of `image` stretched over `target` gives, from tiles of that stretch;
    // the tiles missing are made where `keepNew` and the budget allow.
    // Returns false, drawing nothing, where a tile is missing still.
    bool draw(QPainter& painter, const QRect& piece, const QImage& image, const QRectF& source, const QRectF& target,
              double dpr, bool keepNew);

    // As draw(), but every pixel comes from one stretch of its band of
    // kSide lines across the whole target, the tiles kept cut from such a
    // band: each pixel is made the same way wherever and whenever it is
    // asked for, where a stretch drawn within a clip can come out a hair
    // apart from a tile's (a step Qt cannot hold exactly). In whole pixels
    // of the image painted into (no device pixel ratio).
    void drawAll(QPainter& painter, const QRect& piece, const QImage& image, const QRectF& source,
                 const QRectF& target, bool keepNew);
    // The last band stretched for drawAll is kept for the next piece of
    // the same repaint; forgotten once the repaint is done.
    void forgetBand() { band_ = QImage(); }

    qint64 pixels() const { return pixels_; }

private:
    // The part `tile` of that stretch, as an image of its own: what a tile
    // holds, made for any rectangle (a band of tiles, for drawAll).
    static QImage make(const QRect& tile, const QImage& image, const QRectF& source, const QRectF& target,
                       double dpr);

    std::unordered_map<uint64_t, QImage> tiles_;  // by column and row
    QImage band_;      // drawAll's last band stretched
    int bandRow_ = 0;  // its row of tiles
    qint64 pixels_ = 0;
};

}  // namespace rt::qt
