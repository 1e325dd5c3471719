#include "runtime/form.h"

#include <QGraphicsItem>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "runtime/app.h"
#include "runtime/timer.h"

namespace rt {

// ---- FormView ----

namespace {
// The raster engine splits a fill of 96 or more spans across its thread
// pool, which would wake helper threads every second for work that takes
// the GUI thread microseconds; the background is drawn a rectangle at a
// time, one span a line, in bands that stay under that.
constexpr int kBackgroundBandLines = 64;
// A piece of the window larger than this many pixels is painted and sent to
// the X server in bands of kSendBandLines: Qt copies each piece it sends
// into a buffer of the piece's size (up to 16 MB, kept for good, for a
// window of 3840 x 2160) when the X server's shared memory is not used.
constexpr qint64 kLargePiecePixels = 256 * 1024;
constexpr int kSendBandLines = 64;
}  // namespace

FormView::FormView(Form& form, QGraphicsScene* scene) : form_(form), scene_(scene), store_(this)
{
    setSurfaceType(QSurface::RasterSurface);
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    // Only what moved is repainted, over the pictures painted on the form.
    QObject::connect(scene, &QGraphicsScene::changed, this, [this](const QList<QRectF>& rects) {
        QRegion changed;
        for (const QRectF& r : rects)
            changed += r.toAlignedRect();
        repaint(changed);
    });
}

void FormView::setFrameSize(const QSize& frame)
{
    if (frame == frameSize_)
        return;
    frameSize_ = frame;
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
    store_.flush(QRect(QPoint(0, 0), size()));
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
        store_.resize(size());
        painted_ = true;
        repaint(frameRect());
        return;
    }
    if (miniature()) {
        repaintMiniature(region);
        ++paints_;
        return;
    }
    const bool large = std::any_of(region.begin(), region.end(),
                                   [](const QRect& r) { return qint64(r.width()) * r.height() > kLargePiecePixels; });
    if (!large) {
        paintAndSend(region);
    } else {
        const QRect bounds = region.boundingRect();
        for (int y = bounds.top(); y <= bounds.bottom(); y += kSendBandLines)
            paintAndSend(region & QRect(bounds.left(), y, bounds.width(), kSendBandLines));
    }
    ++paints_;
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
    const QRectF bounds = region.boundingRect();
    scene_->render(&painter, bounds, bounds, Qt::IgnoreAspectRatio);
    painter.restore();
}

QImage FormView::shown() const
{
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

void FormView::paintPicture(QImage image, const QRectF& target)
{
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
    // The window's white back colour shows wherever no picture was painted.
    const bool covered = std::any_of(pictures_.begin(), pictures_.end(),
                                     [&](const PaintedPicture& p) { return p.target.contains(rect); });
    if (!covered)
        painter.fillRect(rect, Qt::white);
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

void FormView::mousePressEvent(QMouseEvent* event)
{
    pressOnBare_ = event->button() == Qt::LeftButton && !form_.controlAt(toFrame(event->position()));
}

void FormView::mouseReleaseEvent(QMouseEvent* event)
{
    // A click on a control is that control's own event, which nothing
    // handles; only a click on bare window area is the form's.
    const bool bare = !form_.controlAt(toFrame(event->position()));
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

// ---- Form ----

namespace {
ScreenObject screenFrom(const ScreenInfo& s)
{
    ScreenObject o;
    o.TwipsPerPixelX = o.TwipsPerPixelY = s.twipsPerPixel;
    o.Width = s.pixelWidth * s.twipsPerPixel;
    o.Height = s.pixelHeight * s.twipsPerPixel;
    return o;
}
}  // namespace

Form::Form(Services services, QString caption)
    : WindowState([this] { return windowState_; }, [this](int s) { windowState_ = s; }),
      Width([this] { return width_; }, [this](float v) { width_ = v; resizeWindow(); }),
      Height([this] { return height_; }, [this](float v) { height_ = v; resizeWindow(); }),
      ScaleWidth([this] { return width_; }, nullptr),
      ScaleHeight([this] { return height_; }, nullptr),
      Screen(screenFrom(services.screen)),
      App{services.appPath},
      services_(std::move(services)),
      view_(new FormView(*this, &scene_))
{
    installFontSubstitutes();
    view_->setTitle(caption);
    resizeWindow();
}

Form::~Form()
{
    // The subclass's controls and timers are gone by now; only the view and
    // the scene remain.
    delete view_;
    delete hostWindow_;
}

void Form::hostIn(quintptr window, const QSize& size)
{
    // The host owns its window and dismisses the clock itself: nothing here
    // may take the pointer, the keyboard or the stacking order from it.
    hostWindow_ = QWindow::fromWinId(WId(window));
    view_->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                    Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    view_->setParent(hostWindow_);
    hostSize_ = size;
    resizeWindow();
}

void Form::placeOn(QScreen* screen, const QRect& area)
{
    if (screen)
        view_->setScreen(screen);
    monitor_ = area;
    view_->setPosition(monitor_.topLeft() + view_->position());
}

// A window laid over the whole of its monitor asks for the full-screen
// state as well: panels and docks then give way to it on any desktop, and
// on Wayland, where a client cannot place its windows, that is the only
// way to cover an output.
bool Form::coversItsScreen() const
{
    const QScreen* screen = view_->screen();
    const QRect monitor = monitor_.isNull() && screen ? screen->geometry() : monitor_;
    return !monitor.isNull() && view_->geometry() == monitor;
}

void Form::run()
{
    Form_Load();
    if (ended_)
        return;
    if (hosted()) {
        view_->show();
        return;
    }
    if (windowState_ == 2)
        view_->showMaximized();
    else if (windowState_ == 1)
        view_->showMinimized();
    else if (coversItsScreen())
        view_->showFullScreen();
    else
        view_->show();
    // Take the keyboard at once, so that a key press reaches the window
    // without a click first.
    view_->raise();
    view_->requestActivate();
}

void Form::resizeWindow()
{
    const double tpp = twipsPerPixel();
    const int w = std::max(1, int(std::lround(width_ / tpp)));
    const int h = std::max(1, int(std::lround(height_ / tpp)));
    scene_.setSceneRect(0, 0, w, h);
    // In a host's window the window keeps the host's size, and shows the
    // form shrunk where it is laid out larger.
    view_->resize(hostSize_.isEmpty() ? QSize(w, h) : hostSize_);
    view_->setFrameSize(QSize(w, h));
}

void Form::Move(double left, double top)
{
    left_ = Sng(left);
    top_ = Sng(top);
    const double tpp = twipsPerPixel();
    view_->setPosition(monitor_.topLeft() + QPoint(int(std::lround(left_ / tpp)), int(std::lround(top_ / tpp))));
}

void Form::PaintPicture(const Picture& picture, double x, double y, double width, double height)
{
    if (picture.isNull())
        throw Error("invalid picture");
    const double tpp = twipsPerPixel();
    view_->paintPicture(picture.decode(devicePixelRatio()), QRectF(x / tpp, y / tpp, width / tpp, height / tpp));
}

void Form::SetTopMost()
{
    if (hosted())
        return;
    const bool visible = view_->isVisible();
    view_->setFlag(Qt::WindowStaysOnTopHint, true);
    if (visible)
        view_->show();
}

void Form::setIcon(const QString& resourcePath)
{
    view_->setIcon(QIcon(resourcePath));
}

void Form::Unload()
{
    if (ended_)
        return;
    int16_t cancel = 0;
    Form_Unload(cancel);
    if (cancel == 0 && !ended_) {
        view_->hide();
        End();
    }
}

void Form::End()
{
    if (ended_)
        return;
    // Timers of an ended form neither tick nor wake the program again.
    ended_ = true;
    view_->hide();
    if (services_.end)
        services_.end();
}

void Form::raiseClick()
{
    if (!ended_ && !hosted())
        Form_Click();
}

void Form::raiseKeyPress(int16_t code)
{
    if (!ended_ && !hosted())
        Form_KeyPress(code);
}

QDateTime Form::Now() const
{
    QDateTime t = services_.clock.now();
    const QTime tm = t.time();
    return QDateTime(t.date(), QTime(tm.hour(), tm.minute(), tm.second()));
}

QDate Form::Date() const
{
    return services_.clock.now().date();
}

QTime Form::Time() const
{
    return Now().time();
}

namespace {
// Qt numbers days Monday 1 to Sunday 7; a first-day argument counts
// Sunday 1 to Saturday 7, and 0 asks for the locale's first day.
int qtFirstDay(const Locale& locale, int firstDayOfWeek)
{
    if (firstDayOfWeek == 0)
        return int(locale.firstDayOfWeek());
    if (firstDayOfWeek < 1 || firstDayOfWeek > 7)
        throw Error("invalid first day of week");
    return firstDayOfWeek == 1 ? 7 : firstDayOfWeek - 1;
}
}  // namespace

int Form::Weekday(const QDate& date, int firstDayOfWeek) const
{
    if (!date.isValid())
        throw Error("invalid date");
    const int first = qtFirstDay(services_.locale, firstDayOfWeek);
    return (date.dayOfWeek() - first + 7) % 7 + 1;
}

QString Form::WeekdayName(int weekday, bool abbreviate, int firstDayOfWeek) const
{
    (void)abbreviate;  // only full names are ever asked for
    if (weekday < 1 || weekday > 7)
        throw Error("invalid weekday");
    const int first = qtFirstDay(services_.locale, firstDayOfWeek);
    return services_.locale.dayName((first - 1 + weekday - 1) % 7 + 1);
}

QString Form::DateText(const QDate& date) const
{
    return services_.locale.shortDate(date);
}

std::vector<QString> Form::stackingOrder() const
{
    std::vector<QString> names;
    for (QGraphicsItem* item : scene_.items(Qt::DescendingOrder))
        names.push_back(item->data(0).toString());
    return names;
}

QGraphicsItem* Form::controlAt(const QPoint& pixel) const
{
    for (QGraphicsItem* item : scene_.items(QRectF(pixel, QSizeF(1, 1)), Qt::IntersectsItemShape, Qt::DescendingOrder))
        if (item->isVisible())
            return item;
    return nullptr;
}

}  // namespace rt
