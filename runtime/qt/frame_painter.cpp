#include "runtime/qt/frame_painter.h"

#include <algorithm>
#include <cmath>

#include "runtime/form.h"
#include "runtime/qt/picture.h"
#include "runtime/qt/text_box.h"

namespace rt::qt {

namespace {
// The raster engine splits a fill of 96 or more spans across its thread
// pool, which would wake helper threads every second for work that takes
// the GUI thread microseconds; the background is drawn a rectangle at a
// time, one span a line, in bands that stay under that.
constexpr int kBackgroundBandLines = 64;

// Qt's raster engine steps through a stretched picture in fixed point,
// 1/65536 of a picture pixel for each window pixel, from where each painted
// run starts; a step it cannot hold exactly drifts along the run, and an
// area repainted alone would come out a shade off the pixels around it.
// Stretching from a hair more or less of the picture (under 1/65536 of a
// pixel for each window pixel) makes the step exact.
double exactSpan(double pictureSpan, double windowSpan)
{
    return windowSpan <= 0 ? pictureSpan : std::round(pictureSpan / windowSpan * 65536.0) / 65536.0 * windowSpan;
}

QRectF toQt(const RectF& r)
{
    return QRectF(r.x, r.y, r.width, r.height);
}
}  // namespace

double FramePainter::ratio() const
{
    return pictureRatio(form_.devicePixelRatio());
}

void FramePainter::addPicture(const Picture& picture, const RectF& to, Size frame)
{
    pictures_.add(stretch(picture, to), to, frame);
}

void FramePainter::setDeviceRatio(double deviceRatio)
{
    if (deviceRatio == deviceRatio_)
        return;
    deviceRatio_ = deviceRatio;
    PaintedPictures<Stretched> again;
    for (const auto& entry : pictures_)
        again.add(stretch(entry.painted.picture, entry.target), entry.target, Size{});
    pictures_ = std::move(again);
}

FramePainter::Stretched FramePainter::stretch(const Picture& picture, const RectF& to) const
{
    const QRectF target = toQt(to);
    QImage image = QtPicture::of(picture).decode(form_.devicePixelRatio());
    const double dpr = deviceRatio_ > 0 ? deviceRatio_ : ratio();
    const QSizeF device = target.size() * dpr;
    const QSize whole = device.toSize();
    QRectF source(0, 0, exactSpan(image.width(), device.width()), exactSpan(image.height(), device.height()));
    // Where the stretched picture has no more pixels than the picture, it is
    // kept stretched: repaints then copy instead of stretching again (and a
    // reduction by more than half is not stepped exactly, whatever the step).
    if (!whole.isEmpty() && QSizeF(whole) == device &&
        qint64(whole.width()) * whole.height() <= qint64(image.width()) * image.height()) {
        QImage stretched(whole, image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        stretched.fill(Qt::transparent);
        {
            QPainter p(&stretched);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(QRectF(QPointF(0, 0), device), image, source);
        }
        stretched.setDevicePixelRatio(dpr);
        image = std::move(stretched);
        source = image.rect();
    }
    return Stretched{picture, std::move(image), source};
}

void FramePainter::paint(QPainter& painter, const QRegion& region) const
{
    painter.save();
    for (const QRect& area : region)
        paintBackground(painter, area);
    // The controls in one pass over the whole region: the scene finds and
    // prepares each control once, however many pieces the region has.
    painter.setClipRegion(region);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    paintControls(painter, region.boundingRect());
    if (brightness_ < kFullBrightness)
        for (const QRect& area : region)
            dim(painter, area);
    painter.restore();
}

// Black laid over at the share of the colour to take away scales every
// channel of what is beneath by the brightness; in bands, as the
// background, so that no helper thread is woken for it.
void FramePainter::dim(QPainter& painter, const QRect& area) const
{
    const QColor shade(0, 0, 0, 255 - int(std::lround(255.0 * brightness_ / kFullBrightness)));
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int y = area.top(); y <= area.bottom(); y += kBackgroundBandLines)
        painter.fillRect(QRect(area.left(), y, area.width(), std::min(kBackgroundBandLines, area.bottom() + 1 - y)),
                         shade);
    painter.restore();
}

void FramePainter::paintControls(QPainter& painter, const QRectF& area) const
{
    const double dpr = ratio();
    for (const SceneItem* item : form_.scene().paintOrder(RectF{area.x(), area.y(), area.width(), area.height()})) {
        painter.save();
        painter.translate(item->pos.x, item->pos.y);
        if (item->picture) {
            // Sprites at whole pixels, never smoothed, where the device's
            // pixels are the pictures' own; at a fractional scale (the 2x
            // pictures on a 1.5 surface) they are made smaller smoothly.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, painter.device()->devicePixelRatio() != dpr);
            painter.drawPixmap(QPointF(0, 0), QtPicture::of(*item->picture).pixmap(dpr));
        } else if (item->text) {
            static_cast<const QtTextBox*>(item->text)->paint(painter);
        }
        painter.restore();
    }
}

void FramePainter::paintBackground(QPainter& painter, const QRectF& rect) const
{
    // The window's back colour shows wherever no picture was painted.
    if (!pictures_.cover(RectF{rect.x(), rect.y(), rect.width(), rect.height()}))
        painter.fillRect(rect, QColor(redOf(backColour_), greenOf(backColour_), blueOf(backColour_)));
    // The bands below replace the clip; what is drawn over the background
    // afterwards keeps the clip it came with.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const auto& picture : pictures_) {
        const QRectF target = toQt(picture.target);
        const QRectF area = rect & target;
        // In bands (kBackgroundBandLines), each clipped out of the whole
        // stretch, so every pixel comes out as from one stretch of the
        // whole picture.
        for (double y = area.top(); y < area.bottom(); y += kBackgroundBandLines) {
            painter.setClipRect(QRectF(area.left(), y, area.width(),
                                       std::min<double>(kBackgroundBandLines, area.bottom() - y)));
            painter.drawImage(target, picture.painted.image, picture.painted.source);
        }
    }
    painter.restore();
}

}  // namespace rt::qt
