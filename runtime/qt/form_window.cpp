#include "runtime/qt/form_window.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runtime/form.h"
#include "runtime/qt/changed_region.h"

namespace rt::qt {

namespace {
// A repaint of at most an eighth of the window: a second's moved hands,
// never the first frame, a step of the drift or a change of brightness.
bool smallPart(const QRegion& region, QSize window)
{
    qint64 pixels = 0;
    for (const QRect& r : region)
        pixels += qint64(r.width()) * r.height();
    return pixels * 8 <= qint64(window.width()) * window.height();
}
}  // namespace

QtFormWindow::QtFormWindow(Form& form) : form_(form), painter_(form), store_(*this)
{
    setSurfaceType(QSurface::RasterSurface);
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    tipDelay_.setSingleShot(true);
    connect(&tipDelay_, &QTimer::timeout, this, &QtFormWindow::showToolTip);
}

QtFormWindow::~QtFormWindow()
{
    // This window is still the host window's child here, and would be
    // deleted again with it: the host window goes once this one has.
    if (host_)
        host_->deleteLater();
}

void QtFormWindow::setTitle(const std::string& title)
{
    QWindow::setTitle(QString::fromStdString(title));
}

void QtFormWindow::setIcon(const std::string& pictureName)
{
    QWindow::setIcon(QIcon(QStringLiteral(":/pictures/") + QString::fromStdString(pictureName)));
}

void QtFormWindow::resize(Size pixels)
{
    QWindow::resize(pixels.width, pixels.height);
}

void QtFormWindow::setFrameSize(Size frame)
{
    if (frame == frameSize_)
        return;
    frameSize_ = frame;
    painted_ = false;
    if (isExposed())
        repaint(frameRect());
}

QRect QtFormWindow::frameRect() const
{
    const Size frame = mapping().frame();
    return QRect(0, 0, frame.width, frame.height);
}

void QtFormWindow::move(Point pixels)
{
    setPosition(monitor_.topLeft() + QPoint(pixels.x, pixels.y));
}

void QtFormWindow::placeOn(const Monitor& monitor)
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
bool QtFormWindow::coversItsScreen() const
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

void QtFormWindow::show(WindowState state)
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

void QtFormWindow::setTopMost()
{
    const bool visible = isVisible();
    setFlag(Qt::WindowStaysOnTopHint, true);
    if (visible)
        QWindow::show();
}

void QtFormWindow::hostIn(uint64_t nativeWindow)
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
void QtFormWindow::changesPending()
{
    if (repaintQueued_)
        return;
    repaintQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { repaintChanges(); }, Qt::QueuedConnection);
}

void QtFormWindow::repaintChanges()
{
    repaintQueued_ = false;
    repaint(takeChangedRegion(form_.scene()));
}

void QtFormWindow::exposeEvent(QExposeEvent*)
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
        store_.show(whole);
}

void QtFormWindow::resizeEvent(QResizeEvent*)
{
    painted_ = false;
    if (isExposed())
        repaint(frameRect());
}

void QtFormWindow::repaint(const QRegion& changed)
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
    const auto paintRegion = [this](QPainter& painter, const QRegion& area) { painter_.paint(painter, area); };
    if (mapping().miniature()) {
        miniature_.paint(store_, frameRect().size(), size(), painter_.ratio(), region, paintRegion);
        ++paints_;
        return;
    }
    if (xSurface_) {
        const bool small = smallPart(region, frameRect().size());
        const auto paintPieces = [this, small](QPainter& painter, const std::vector<QRect>& pieces) {
            painter_.paintPieces(painter, pieces, small);
        };
        const bool first = !xSurface_->filled();
        xSurface_->paint(region, kSendBandLines, paintPieces);
        ++paints_;
        // The server's copy of the window is filled once the first frame is
        // on the screen, before the next tick.
        if (first)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (xSurface_ && !xSurface_->filled())
                        xSurface_->fill(kSendBandLines, [this](QPainter& painter, const std::vector<QRect>& pieces) {
                            painter_.paintPieces(painter, pieces, false);
                        });
                },
                Qt::QueuedConnection);
        return;
    }
    store_.paint(region, paintRegion);
    ++paints_;
}

void QtFormWindow::prepareSurface()
{
    if (mapping().miniature()) {
        xSurface_.reset();
    } else if (!xSurface_ || xSurface_->size() != size()) {
        xSurface_.reset();  // its pixmap goes before a new one is made
        xSurface_ = XSurface::make(*this);
    }
    if (!xSurface_)
        store_.resize(size());
}

void QtFormWindow::setBackColour(Colour colour)
{
    painter_.setBackColour(colour);
    painted_ = false;
    if (isExposed())
        repaint(frameRect());
}

void QtFormWindow::setBrightness(int percent)
{
    if (percent == painter_.brightness())
        return;
    painter_.setBrightness(percent);
    if (painted_)
        repaint(frameRect());
}

QImage QtFormWindow::shown() const
{
    if (xSurface_)
        return xSurface_->read();
    return store_.read();
}

QImage QtFormWindow::grab(const QRect& area) const
{
    const QRect what = area.isNull() ? frameRect() : area;
    const double dpr = painter_.ratio();
    QImage image(what.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    QPainter painter(&image);
    painter.translate(-what.topLeft());
    painter_.paint(painter, QRegion(what));
    return image;
}

void QtFormWindow::paintPicture(const Picture& picture, const RectF& target)
{
    painter_.addPicture(picture, target, mapping().frame());
    repaint(QRectF(target.x, target.y, target.width, target.height).toAlignedRect());
}

QImage QtFormWindow::renderBackground() const
{
    const double dpr = painter_.ratio();
    QImage image(frameRect().size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    QPainter painter(&image);
    painter_.paintBackground(painter, QRectF(frameRect()));
    return image;
}

bool QtFormWindow::isBare(const QPointF& position) const
{
    return !form_.controlAt(mapping().toFrame(position.x(), position.y()));
}

void QtFormWindow::mousePressEvent(QMouseEvent* event)
{
    // Qt's tooltip goes by itself at a press; the one waiting is not shown.
    tipDelay_.stop();
    click_.press(event->button() == Qt::LeftButton, isBare(event->position()));
}

void QtFormWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (click_.release(event->button() == Qt::LeftButton, isBare(event->position())))
        form_.raiseClick();
}

void QtFormWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

// Only the tip follows the pointer. Every move starts the wait again, so
// that the tip comes once the pointer rests, and a pointer at rest costs
// nothing.
void QtFormWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (tips_.pointerOver(form_.controlAt(mapping().toFrame(at.x(), at.y()))))
        QToolTip::hideText();
    tipAt_ = event->globalPosition().toPoint();
    if (tips_.tip().empty() || event->buttons() != Qt::NoButton)
        tipDelay_.stop();
    else  // the delay of every tooltip of the desktop's style, loaded only now
        tipDelay_.start(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
}

void QtFormWindow::showToolTip()
{
    if (!tips_.tip().empty() && isVisible())
        QToolTip::showText(tipAt_, QString::fromStdString(tips_.tip()));
}

void QtFormWindow::endToolTip()
{
    tipDelay_.stop();
    if (tips_.pointerOver(nullptr))
        QToolTip::hideText();
}

bool QtFormWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        endToolTip();
    return QWindow::event(event);
}

void QtFormWindow::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const std::u16string_view typed(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    if (const auto key = keyAsciiOf(typed, bool(event->modifiers() & Qt::AltModifier)))
        form_.raiseKeyPress(*key);
}

void QtFormWindow::closeEvent(QCloseEvent* event)
{
    // Any other close of the window goes through the unload event too.
    event->ignore();
    form_.Unload();
}

}  // namespace rt::qt
