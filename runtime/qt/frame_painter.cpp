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

// Whether two rectangles of whole pixels share one; asked for every
// control under every piece of a repaint.
bool meet(const QRect& a, const QRect& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom() &&
           !a.isEmpty() && !b.isEmpty();
}

// Window pixels to device pixels at a fractional scale. The places given
// are whole device pixels already (what is repainted is widened to them),
// up to the rounding of the product: a hair is allowed either way.
constexpr double kHair = 1e-6;
int deviceFloor(double windowPixels, double scale)
{
    return int(std::floor(windowPixels * scale + kHair));
}
int deviceCeil(double windowPixels, double scale)
{
    return int(std::ceil(windowPixels * scale - kHair));
}
QRect onDevice(const QRect& r, double scale)
{
    const int left = deviceFloor(r.x(), scale), top = deviceFloor(r.y(), scale);
    return QRect(left, top, deviceCeil(r.x() + r.width(), scale) - left, deviceCeil(r.y() + r.height(), scale) - top);
}
// A picture's length on the device: the same wherever it lies, so that it
// is made once; from its first device pixel it stays within the device
// pixels of its place (floor(x s) + round(w s) <= ceil((x + w) s)).
int deviceLength(double windowPixels, double scale)
{
    return std::max(1, int(std::lround(windowPixels * scale)));
}
}  // namespace

double FramePainter::ratio() const
{
    return pictureRatio(form_.devicePixelRatio());
}

double FramePainter::stretchRatio() const
{
    return deviceRatio_ > 0 ? deviceRatio_ : ratio();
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
    spritesOnDevice_.clear();
    PaintedPictures<Stretched> again;
    for (const auto& entry : pictures_)
        again.add(stretch(entry.painted.picture, entry.target), entry.target, Size{});
    pictures_ = std::move(again);
}

FramePainter::Stretched FramePainter::stretch(const Picture& picture, const RectF& to) const
{
    const QRectF target = toQt(to);
    QImage image = QtPicture::of(picture).decode(form_.devicePixelRatio());
    if (deviceRatio_ > 0) {
        // Qt keeps the device's ratio in 1/65536ths (4/3 is 1.3333282),
        // and a window whose size times the scale is not whole would have
        // the picture stretched a hair at every repaint, a shade apart
        // where a part is repainted alone: it is stretched to the device's
        // whole pixels, and painted there.
        const QSize whole(deviceLength(to.width, deviceRatio_), deviceLength(to.height, deviceRatio_));
        image.setDevicePixelRatio(1.0);
        // Kept stretched where that costs at most a quarter more than the
        // picture, as below; a larger stretch (a 4K screen at 150 %, five
        // times the photograph's pixels) is painted from tiles alone, those
        // under the hands' reach kept.
        if (qint64(whole.width()) * whole.height() * 4 > qint64(image.width()) * image.height() * 5) {
            const QRectF all(image.rect());
            return Stretched{picture, std::move(image), all, true, {}};
        }
        QImage stretched(whole, image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        stretched.fill(Qt::transparent);
        {
            QPainter p(&stretched);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(QRectF(QPointF(0, 0), QSizeF(whole)), image, QRectF(image.rect()));
        }
        const QRectF all(stretched.rect());
        return Stretched{picture, std::move(stretched), all, false, {}};
    }
    const double dpr = stretchRatio();
    const QSizeF device = target.size() * dpr;
    const QSize whole = device.toSize();
    QRectF source(0, 0, exactSpan(image.width(), device.width()), exactSpan(image.height(), device.height()));
    // Where the stretched picture has at most a quarter more pixels than the
    // picture (a photograph a little smaller than the screen, or larger),
    // it is kept stretched instead: every repaint then copies pixels where
    // it would stretch them again, for little more memory (and a reduction
    // by more than half is not stepped exactly, whatever the step). A
    // picture stretched to many times its size stays as it is: kept
    // stretched whole it would cost several times its memory, and the tiles
    // of the places repainted again and again are kept instead
    // (StretchTiles).
    if (!whole.isEmpty() && QSizeF(whole) == device &&
        qint64(whole.width()) * whole.height() * 4 <= qint64(image.width()) * image.height() * 5) {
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
    const bool stretchedEachTime = QSizeF(image.size()) != device || source != QRectF(image.rect());
    return Stretched{picture, std::move(image), source, stretchedEachTime, {}};
}

void FramePainter::paint(QPainter& painter, const QRegion& region) const
{
    if (deviceRatio_ > 0) {
        paintOnDevice(painter, region);
        return;
    }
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

// At a fractional scale a picture made smaller as it is painted comes out a
// shade apart where only a part of it is repainted (Qt steps through it in
// fixed point from where each painted run starts): every picture is made
// at the device's scale once and copied onto whole device pixels, under a
// transform that undoes the painter's own scale. Captions keep Qt's scale:
// text is laid out in window pixels.
void FramePainter::paintOnDevice(QPainter& painter, const QRegion& region) const
{
    const double scale = deviceRatio_;
    QRegion device;
    for (const QRect& r : region)
        device += onDevice(r, scale);
    const double painterRatio = painter.device()->devicePixelRatio();
    const QTransform devicePixels = QTransform::fromScale(1 / painterRatio, 1 / painterRatio);
    painter.save();
    painter.setWorldTransform(devicePixels);
    painter.setClipRegion(device);
    const QRect box = region.boundingRect();
    if (!pictures_.cover(RectF{double(box.x()), double(box.y()), double(box.width()), double(box.height())}))
        for (const QRect& r : device)
            painter.fillRect(r, QColor(redOf(backColour_), greenOf(backColour_), blueOf(backColour_)));
    qint64 pixels = 0;
    for (const QRect& r : region)
        pixels += qint64(r.width()) * r.height();
    for (const auto& picture : pictures_) {
        const Stretched& painted = picture.painted;
        // Its tiles are kept only for a repaint of a small part of it (the
        // hands' second), as on X.
        const bool small = double(pixels) * 8 <= picture.target.width * picture.target.height;
        const QPoint at(deviceFloor(picture.target.x, scale), deviceFloor(picture.target.y, scale));
        if (!painted.stretchedEachTime) {
            painter.drawImage(at, painted.image);
            continue;
        }
        const QRectF target(at, QSizeF(deviceLength(picture.target.width, scale),
                                       deviceLength(picture.target.height, scale)));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // A piece at a time, each clipped to itself (a picture with
        // transparent pixels is laid once), in bands of the background's
        // lines, as on X.
        for (const QRect& r : device)
            for (int y = r.top(); y <= r.bottom(); y += kBackgroundBandLines) {
                const QRect band(r.left(), y, r.width(), std::min(kBackgroundBandLines, r.bottom() + 1 - y));
                painter.setClipRect(band);
                painted.tiles.drawAll(painter, band, painted.image, painted.source, target, small);
            }
        painted.tiles.forgetBand();
        painter.setClipRegion(device);
    }
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const SceneItem* item :
         form_.scene().paintOrder(RectF{double(box.x()), double(box.y()), double(box.width()), double(box.height())})) {
        if (item->picture) {
            const RectF bounds = item->bounds();
            painter.drawImage(QPoint(deviceFloor(item->pos.x, scale), deviceFloor(item->pos.y, scale)),
                              spriteOnDevice(*item->picture, bounds));
        } else if (item->text) {
            painter.save();
            painter.resetTransform();
            painter.translate(item->pos.x, item->pos.y);
            static_cast<const QtTextBox*>(item->text)->paint(painter);
            painter.restore();
        }
    }
    if (brightness_ < kFullBrightness)
        for (const QRect& r : device)
            dim(painter, r);
    painter.restore();
}

const QImage& FramePainter::spriteOnDevice(const Picture& picture, const RectF& bounds) const
{
    const QtPicture& qt = QtPicture::of(picture);
    const QSize size(deviceLength(bounds.width, deviceRatio_), deviceLength(bounds.height, deviceRatio_));
    const auto key = std::make_tuple(static_cast<const void*>(&qt), size.width(), size.height());
    auto it = spritesOnDevice_.find(key);
    if (it == spritesOnDevice_.end()) {
        QImage made = qt.pixmap(ratio())
                          .toImage()
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                          .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        made.setDevicePixelRatio(1.0);
        it = spritesOnDevice_.emplace(key, std::move(made)).first;
    }
    return it->second;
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
    for (const SceneItem* item : form_.scene().paintOrder(RectF{area.x(), area.y(), area.width(), area.height()}))
        paintControl(painter, *item, dpr);
}

void FramePainter::paintControl(QPainter& painter, const SceneItem& item, double dpr)
{
    if (item.picture) {
        // Sprites at whole pixels, never smoothed, where the device's
        // pixels are the pictures' own; at a fractional scale (the 2x
        // pictures on a 1.5 surface) they are made smaller smoothly.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, painter.device()->devicePixelRatio() != dpr);
        painter.drawPixmap(QPointF(item.pos.x, item.pos.y), QtPicture::of(*item.picture).pixmap(dpr));
    } else if (item.text) {
        painter.save();
        painter.translate(item.pos.x, item.pos.y);
        static_cast<const QtTextBox*>(item.text)->paint(painter);
        painter.restore();
    }
}

void FramePainter::paintPieces(QPainter& painter, const std::vector<QRect>& pieces, bool keepNewTiles) const
{
    if (pieces.empty())
        return;
    QRect box;
    for (const QRect& piece : pieces)
        box |= piece;
    struct Shown {
        const SceneItem* item;
        QRect bounds;  // the whole pixels it touches
    };
    std::vector<Shown> shown;
    for (const SceneItem* item : form_.scene().paintOrder(RectF{double(box.x()), double(box.y()),
                                                                 double(box.width()), double(box.height())}))
        shown.push_back({item, toQt(item->bounds()).toAlignedRect()});
    const double dpr = ratio();
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Each piece is clipped to itself, a rectangle, which keeps the raster
    // engine on its plain copies; one of at most a band's lines is its own
    // band of the background.
    for (const QRect& piece : pieces) {
        if (piece.height() <= kBackgroundBandLines) {
            painter.setClipRect(piece);
            paintBackgroundPiece(painter, piece, keepNewTiles);
        } else {
            painter.setClipping(false);
            paintBackgroundBands(painter, piece);
            painter.setClipRect(piece);
        }
        for (const Shown& s : shown)
            if (meet(s.bounds, piece))
                paintControl(painter, *s.item, dpr);
    }
    if (brightness_ < kFullBrightness) {
        painter.setClipping(false);
        for (const QRect& piece : pieces)
            dim(painter, piece);
    }
    painter.restore();
}

void FramePainter::paintBackground(QPainter& painter, const QRectF& rect) const
{
    // The bands below replace the clip; what is drawn over the background
    // afterwards keeps the clip it came with.
    painter.save();
    paintBackgroundBands(painter, rect);
    painter.restore();
}

void FramePainter::paintBackgroundPiece(QPainter& painter, const QRect& piece, bool keepNewTiles) const
{
    fillBackColour(painter, piece);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double dpr = stretchRatio();
    for (const auto& picture : pictures_) {
        const QRectF target = toQt(picture.target);
        const Stretched& painted = picture.painted;
        if (painted.stretchedEachTime &&
            painted.tiles.draw(painter, piece, painted.image, painted.source, target, dpr, keepNewTiles))
            continue;
        painter.drawImage(target, painted.image, painted.source);
    }
}

// The window's back colour shows wherever no picture was painted.
void FramePainter::fillBackColour(QPainter& painter, const QRectF& rect) const
{
    if (!pictures_.cover(RectF{rect.x(), rect.y(), rect.width(), rect.height()}))
        painter.fillRect(rect, QColor(redOf(backColour_), greenOf(backColour_), blueOf(backColour_)));
}

void FramePainter::paintBackgroundBands(QPainter& painter, const QRectF& rect) const
{
    fillBackColour(painter, rect);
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
}

}  // namespace rt::qt
