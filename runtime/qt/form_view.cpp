#include "runtime/qt/form_view.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runtime/form.h"
#include "runtime/qt/picture.h"
#include "runtime/qt/text_box.h"

namespace rt {

namespace {
// The raster engine splits a fill of 96 or more spans across its thread
// pool, which would wake helper threads every second for work that takes
// the GUI thread microseconds; the background is drawn a rectangle at a
// time, one span a line, in bands that stay under that.
constexpr int kBackgroundBandLines = 64;
// A piece of the window larger than this many pixels is painted and sent to
// the X server in bands of kSendBandLines: Qt's backing store copies each
// piece it sends into a buffer of the piece's size (up to 16 MB, kept for
// good, for a window of 3840 x 2160) when the X server's shared memory is
// not used; where the X server keeps the pixels, the bands bound the one
// scratch image every piece is painted in (1 MB at that size).
constexpr qint64 kLargePiecePixels = 256 * 1024;
constexpr int kSendBandLines = 64;
}  // namespace

FormView::FormView(Form& form)
    : form_(form), store_(this), sendsInPieces_(QGuiApplication::platformName() != QLatin1String("wayland"))
{
    setSurfaceType(QSurface::RasterSurface);
    setFlags(Qt::Window | Qt::FramelessWindowHint);
}

FormView::~FormView()
{
    // This window is still the host window's child here, and would be
    // deleted again with it: the host window goes once this one has.
    if (host_)
        host_->deleteLater();
}

void FormView::setTitle(const std::string& title)
{
    QWindow::setTitle(QString::fromStdString(title));
}

void FormView::setIcon(const std::string& pictureName)
{
    QWindow::setIcon(QIcon(QStringLiteral(":/pictures/") + QString::fromStdString(pictureName)));
}

void FormView::resize(Size pixels)
{
    QWindow::resize(pixels.width, pixels.height);
}

void FormView::setFrameSize(Size frame)
{
    const QSize size(frame.width, frame.height);
    if (size == frameSize_)
        return;
    frameSize_ = size;
    painted_ = false;
    if (isExposed())
        repaint(frameRect());
}

QRect FormView::frameRect() const
{
    return QRect(QPoint(0, 0), frameSize_.isEmpty() ? size() : frameSize_);
}

bool FormView::miniature() const
{
    return !frameSize_.isEmpty() && frameSize_ != size();
}

QPoint FormView::toFrame(const QPointF& windowPixel) const
{
    if (!miniature())
        return windowPixel.toPoint();
    return QPointF(windowPixel.x() * frameSize_.width() / width(), windowPixel.y() * frameSize_.height() / height())
        .toPoint();
}

void FormView::move(Point pixels)
{
    setPosition(monitor_.topLeft() + QPoint(pixels.x, pixels.y));
}

void FormView::placeOn(const Monitor& monitor)
{
    // The handle is a screen of Qt's (runtime/qt/monitors.h), as long as Qt
    // still lists it.
    for (QScreen* screen : QGuiApplication::screens())
        if (uintptr_t(screen) == monitor.handle)
            setScreen(screen);
    monitor_ = QRect(monitor.origin.x, monitor.origin.y, monitor.size.width, monitor.size.height);
    setPosition(monitor_.topLeft() + position());
}

// A window laid over the whole of its monitor asks for the full-screen
// state as well: panels and docks then give way to it on any desktop, and
// on Wayland, where a client cannot place its windows, that is the only
// way to cover an output.
bool FormView::coversItsScreen() const
{
    const QScreen* screen = this->screen();
    const QRect monitor = monitor_.isNull() && screen ? screen->geometry() : monitor_;
    // Twips turned back into pixels may miss the monitor's size by one at a
    // resolution that is not a whole number of twips per pixel.
    const QRect window = geometry();
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    return !monitor.isNull() && near(window.left(), monitor.left()) && near(window.top(), monitor.top()) &&
           near(window.right(), monitor.right()) && near(window.bottom(), monitor.bottom());
}

void FormView::show(WindowState state)
{
    if (host_) {
        QWindow::show();
        return;
    }
    if (state == WindowState::Maximized)
        showMaximized();
    else if (state == WindowState::Minimized)
        showMinimized();
    else if (coversItsScreen())
        showFullScreen();
    else
        QWindow::show();
    // Take the keyboard at once, so that a key press reaches the window
    // without a click first.
    raise();
    requestActivate();
}

void FormView::setTopMost()
{
    const bool visible = isVisible();
    setFlag(Qt::WindowStaysOnTopHint, true);
    if (visible)
        QWindow::show();
}

void FormView::hostIn(uint64_t nativeWindow)
{
    // The host owns its window and dismisses the clock itself: nothing here
    // may take the pointer, the keyboard or the stacking order from it.
    host_ = QWindow::fromWinId(WId(nativeWindow));
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint | Qt::WindowTransparentForInput |
             Qt::WindowDoesNotAcceptFocus);
    setParent(host_);
}

// Only what changed is repainted, over the pictures painted on the form, and
// only once the handlers now running are done: a second's changes make one
// repaint.
void FormView::changesPending()
{
    if (repaintQueued_)
        return;
    repaintQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { repaintChanges(); }, Qt::QueuedConnection);
}

namespace {
// The union of a second's changed rectangles (the old and new places of a
// hundred-odd moved sprites). Added one at a time, each rectangle is merged
// into an ever larger region, which costs more than painting; united in
// pairs, then pairs of pairs, each merge stays small. A region is the same
// set of pixels whatever the order of the union.
QRegion unite(const std::vector<ChangedRect>& rects)
{
    std::vector<QRegion> level;
    level.reserve(rects.size());
    for (const ChangedRect& r : rects)
        level.emplace_back(r.x, r.y, r.width, r.height);
    while (level.size() > 1) {
        std::vector<QRegion> next;
        next.reserve((level.size() + 1) / 2);
        for (size_t i = 0; i + 1 < level.size(); i += 2)
            next.push_back(level[i].united(level[i + 1]));
        if (level.size() % 2)
            next.push_back(std::move(level.back()));
        level = std::move(next);
    }
    return level.empty() ? QRegion() : std::move(level.front());
}
}  // namespace

void FormView::repaintChanges()
{
    repaintQueued_ = false;
    repaint(unite(form_.scene().takeChanges()));
}

void FormView::exposeEvent(QExposeEvent*)
{
    if (!isExposed())
        return;
    if (!painted_) {
        repaint(frameRect());
        return;
    }
    // The X server keeps a copy of everything sent: it shows it again
    // without a byte of it crossing the connection.
    const QRect whole(QPoint(0, 0), size());
    if (xSurface_ && !xSurface_->filled())
        repaint(whole);  // the server's copy is not made yet
    else if (xSurface_)
        xSurface_->show(whole);
    else
        store_.flush(whole);
}

void FormView::resizeEvent(QResizeEvent*)
{
    painted_ = false;
    if (isExposed())
        repaint(frameRect());
}

void FormView::repaint(const QRegion& changed)
{
    const QRegion region = changed & frameRect();
    if (!isExposed() || region.isEmpty())
        return;
    if (!painted_) {
        prepareSurface();
        painted_ = true;
        repaint(frameRect());
        return;
    }
    if (miniature()) {
        repaintMiniature(region);
        ++paints_;
        return;
    }
    if (xSurface_) {
        const auto paintArea = [this](QImage& image, const QRect& area) {
            QPainter painter(&image);
            painter.translate(-area.topLeft());
            paint(painter, QRegion(area));
        };
        const bool first = !xSurface_->filled();
        xSurface_->paint(region, kSendBandLines, paintArea);
        ++paints_;
        // The server's copy of the window is filled once the first frame is
        // on the screen, before the next tick.
        if (first)
            QMetaObject::invokeMethod(
                this,
                [this, paintArea] {
                    if (xSurface_ && !xSurface_->filled())
                        xSurface_->fill(kSendBandLines, paintArea);
                },
                Qt::QueuedConnection);
        return;
    }
    // On Wayland each flush hands the compositor a whole window-sized buffer
    // and a new one is taken for the next while it holds that one: there a
    // region is sent at once, never in bands.
    const bool large = sendsInPieces_ && std::any_of(region.begin(), region.end(), [](const QRect& r) {
        return qint64(r.width()) * r.height() > kLargePiecePixels;
    });
    if (!large) {
        paintAndSend(region);
    } else {
        const QRect bounds = region.boundingRect();
        for (int y = bounds.top(); y <= bounds.bottom(); y += kSendBandLines)
            paintAndSend(region & QRect(bounds.left(), y, bounds.width(), kSendBandLines));
    }
    ++paints_;
}

void FormView::prepareSurface()
{
    if (miniature()) {
        xSurface_.reset();
    } else if (!xSurface_ || xSurface_->size() != size()) {
        xSurface_.reset();  // its pixmap goes before a new one is made
        xSurface_ = XSurface::make(*this);
    }
    if (!xSurface_)
        store_.resize(size());
}

void FormView::paintAndSend(const QRegion& region)
{
    if (region.isEmpty())
        return;
    store_.beginPaint(region);
    {
        QPainter painter(store_.paintDevice());
        paint(painter, region);
    }
    store_.endPaint();
    store_.flush(region);
}

// The frame is painted at its own size, as a window of that size would be,
// and the window shows all of it shrunk: a picture a few pixels wide keeps
// its look only when every pixel of it counts, as smooth scaling does. A
// preview is small, so the whole of it is sent each time.
void FormView::repaintMiniature(const QRegion& region)
{
    const double ratio = pictureRatio(form_.devicePixelRatio());
    if (frame_.size() != frameRect().size() * ratio) {
        frame_ = QImage(frameRect().size() * ratio, QImage::Format_RGB32);
        frame_.setDevicePixelRatio(ratio);
    }
    {
        QPainter painter(&frame_);
        paint(painter, region);
    }
    const QRect whole(QPoint(0, 0), size());
    store_.beginPaint(whole);
    {
        QPainter painter(store_.paintDevice());
        painter.drawImage(whole, frame_.scaled(whole.size() * store_.paintDevice()->devicePixelRatio(),
                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    store_.endPaint();
    store_.flush(whole);
}

void FormView::paint(QPainter& painter, const QRegion& region) const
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
void FormView::dim(QPainter& painter, const QRect& area) const
{
    const QColor shade(0, 0, 0, 255 - int(std::lround(255.0 * brightness_ / kFullBrightness)));
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int y = area.top(); y <= area.bottom(); y += kBackgroundBandLines)
        painter.fillRect(QRect(area.left(), y, area.width(), std::min(kBackgroundBandLines, area.bottom() + 1 - y)),
                         shade);
    painter.restore();
}

void FormView::setBackColour(Colour colour)
{
    backColour_ = QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    painted_ = false;
    if (isExposed())
        repaint(frameRect());
}

void FormView::setBrightness(int percent)
{
    if (percent == brightness_)
        return;
    brightness_ = percent;
    if (painted_)
        repaint(frameRect());
}

void FormView::paintControls(QPainter& painter, const QRectF& area) const
{
    const double ratio = pictureRatio(form_.devicePixelRatio());
    for (const SceneItem* item : form_.scene().paintOrder(RectF{area.x(), area.y(), area.width(), area.height()})) {
        painter.save();
        painter.translate(item->pos.x, item->pos.y);
        if (item->picture) {
            // Sprites at whole pixels, never smoothed.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawPixmap(QPointF(0, 0), QtPicture::of(*item->picture).pixmap(ratio));
        } else if (item->text) {
            static_cast<const QtTextBox*>(item->text)->paint(painter);
        }
        painter.restore();
    }
}

QImage FormView::shown() const
{
    if (xSurface_)
        return xSurface_->read();
    QPaintDevice* device = const_cast<QBackingStore&>(store_).paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return {};
    return static_cast<const QImage*>(device)->copy();
}

QImage FormView::grab(const QRect& area) const
{
    const QRect what = area.isNull() ? frameRect() : area;
    const double dpr = pictureRatio(form_.devicePixelRatio());
    QImage image(what.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    QPainter painter(&image);
    painter.translate(-what.topLeft());
    paint(painter, QRegion(what));
    return image;
}

namespace {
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
}  // namespace

void FormView::paintPicture(const Picture& picture, const RectF& to)
{
    const QRectF target(to.x, to.y, to.width, to.height);
    QImage image = QtPicture::of(picture).decode(form_.devicePixelRatio());
    // A picture over the whole window hides everything painted before it.
    if (target.contains(QRectF(frameRect())))
        pictures_.clear();
    const double ratio = pictureRatio(form_.devicePixelRatio());
    const QSizeF device = target.size() * ratio;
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
        stretched.setDevicePixelRatio(ratio);
        image = std::move(stretched);
        source = image.rect();
    }
    pictures_.push_back({std::move(image), target, source});
    repaint(target.toAlignedRect());
}

void FormView::paintBackground(QPainter& painter, const QRectF& rect) const
{
    // The window's back colour shows wherever no picture was painted.
    const bool covered = std::any_of(pictures_.begin(), pictures_.end(),
                                     [&](const PaintedPicture& p) { return p.target.contains(rect); });
    if (!covered)
        painter.fillRect(rect, backColour_);
    // The bands below replace the clip; what is drawn over the background
    // afterwards keeps the clip it came with.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PaintedPicture& picture : pictures_) {
        const QRectF area = rect & picture.target;
        // In bands (kBackgroundBandLines), each clipped out of the whole
        // stretch, so every pixel comes out as from one stretch of the
        // whole picture.
        for (double y = area.top(); y < area.bottom(); y += kBackgroundBandLines) {
            painter.setClipRect(QRectF(area.left(), y, area.width(),
                                       std::min<double>(kBackgroundBandLines, area.bottom() - y)));
            painter.drawImage(picture.target, picture.image, picture.source);
        }
    }
    painter.restore();
}

QImage FormView::renderBackground() const
{
    const double dpr = pictureRatio(form_.devicePixelRatio());
    QImage image(frameRect().size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    QPainter painter(&image);
    paintBackground(painter, QRectF(frameRect()));
    return image;
}

bool FormView::isBare(const QPointF& position) const
{
    const QPoint p = toFrame(position);
    return !form_.controlAt(Point{p.x(), p.y()});
}

void FormView::mousePressEvent(QMouseEvent* event)
{
    pressOnBare_ = event->button() == Qt::LeftButton && isBare(event->position());
}

void FormView::mouseReleaseEvent(QMouseEvent* event)
{
    // A click on a control is that control's own event, which nothing
    // handles; only a click on bare window area is the form's.
    const bool bare = isBare(event->position());
    if (event->button() == Qt::LeftButton && pressOnBare_ && bare) {
        pressOnBare_ = false;
        form_.raiseClick();
    }
}

void FormView::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void FormView::keyPressEvent(QKeyEvent* event)
{
    // Only a key that produces a character raises the key press: not Shift,
    // Ctrl or Alt alone, arrows or function keys. Delete produces no
    // character either, and Alt with a key is a menu key, not a character.
    const QString text = event->text();
    if (text.isEmpty() || text.at(0).unicode() == 0x7f || (event->modifiers() & Qt::AltModifier))
        return;
    form_.raiseKeyPress(int16_t(text.at(0).unicode()));
}

void FormView::closeEvent(QCloseEvent* event)
{
    // Any other close of the window goes through the unload event too.
    event->ignore();
    form_.Unload();
}

}  // namespace rt
