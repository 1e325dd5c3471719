#include "runtime/qt/stretch_tiles.h"

#include <vector>

namespace rt::qt {

namespace {
uint64_t keyOf(int column, int row)
{
    return (uint64_t(uint32_t(column)) << 32) | uint32_t(row);
}

// Tiles' columns and rows over an area, in whole tiles.
int first(int at)
{
    return at >= 0 ? at / StretchTiles::kSide : -((-at + StretchTiles::kSide - 1) / StretchTiles::kSide);
}
}  // namespace

// The tile is one piece of the whole stretch, clipped out of it as a band
// of the background is: its pixels are those of one stretch of the whole
// picture, wherever the tile lies.
QImage StretchTiles::make(const QRect& tile, const QImage& image, const QRectF& source, const QRectF& target,
                          double dpr)
{
    const bool opaque = !image.hasAlphaChannel() && target.contains(QRectF(tile));
    QImage stretched(tile.size() * dpr, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    stretched.setDevicePixelRatio(dpr);
    stretched.fill(Qt::transparent);
    QPainter p(&stretched);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.translate(-tile.topLeft());
    p.drawImage(target, image, source);
    return stretched;
}

bool StretchTiles::draw(QPainter& painter, const QRect& piece, const QImage& image, const QRectF& source,
                        const QRectF& target, double dpr, bool keepNew)
{
    const QRect area = piece & target.toAlignedRect();
    if (area.isEmpty())
        return true;
    const int c0 = first(area.left()), c1 = first(area.right());
    const int r0 = first(area.top()), r1 = first(area.bottom());
    // All of them or none: a picture with transparent pixels must not be
    // laid over the piece twice.
    std::vector<std::pair<QPoint, const QImage*>> found;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const QPoint at(c * kSide, r * kSide);
            auto it = tiles_.find(keyOf(c, r));
            if (it == tiles_.end()) {
                if (!keepNew || pixels_ + qint64(kSide) * kSide > kBudgetPixels)
                    return false;
                it = tiles_.emplace(keyOf(c, r), make(QRect(at, QSize(kSide, kSide)), image, source, target, dpr))
                         .first;
                pixels_ += qint64(kSide) * kSide;
            }
            found.emplace_back(at, &it->second);
        }
    }
    for (const auto& [at, tile] : found)
        painter.drawImage(QPointF(at), *tile);
    return true;
}

void StretchTiles::drawAll(QPainter& painter, const QRect& piece, const QImage& image, const QRectF& source,
                           const QRectF& target, bool keepNew)
{
    const QRect whole = target.toAlignedRect();
    const QRect area = piece & whole;
    if (area.isEmpty())
        return;
    for (int r = first(area.top()); r <= first(area.bottom()); ++r) {
        for (int c = first(area.left()); c <= first(area.right()); ++c) {
            const QPoint at(c * kSide, r * kSide);
            auto it = tiles_.find(keyOf(c, r));
            if (it != tiles_.end()) {
                painter.drawImage(QPointF(at), it->second);
                continue;
            }
            if (band_.isNull() || bandRow_ != r) {
                band_ = make(QRect(whole.left(), r * kSide, whole.width(), kSide), image, source, target, 1.0);
                bandRow_ = r;
            }
            const QRect inBand(at.x() - whole.left(), 0, kSide, kSide);
            if (keepNew && pixels_ + qint64(kSide) * kSide <= kBudgetPixels) {
                it = tiles_.emplace(keyOf(c, r), band_.copy(inBand)).first;
                pixels_ += qint64(kSide) * kSide;
                painter.drawImage(QPointF(at), it->second);
            } else {
                painter.drawImage(at, band_, inBand);  // whole pixels: a plain copy
            }
        }
    }
}

}  // namespace rt::qt
