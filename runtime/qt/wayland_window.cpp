/*
 * Shows a form on a WaylandSurface and turns the surface's input into the form's clicks and key
 * presses. All painting goes through repaint(), which does nothing until the surface is
 * configured; the configured event then paints everything, so the setters may be called before
 * show(). Changes in the scene are gathered into one queued repaint.
 */
#include "runtime/qt/wayland_window.h"

#include <QPainter>

#include <vector>

#include "runtime/form.h"
#include "runtime/qt/changed_region.h"
#include "runtime/qt/wayland_display.h"

namespace rt::qt {

WaylandFormWindow::WaylandFormWindow(Form& form, WaylandDisplay& display)
    : form_(form), display_(display), painter_(form)
{
}

WaylandFormWindow::~WaylandFormWindow() = default;

Size WaylandFormWindow::windowSize() const
{
    if (surface_ && surface_->configured())
        return Size{surface_->size().width(), surface_->size().height()};
    return size_;
}

QRect WaylandFormWindow::frameRect() const
{
    const Size frame = mapping().frame();
    return QRect(0, 0, frame.width, frame.height);
}

void WaylandFormWindow::setFrameSize(Size frame)
{
    if (frame == frameSize_)
        return;
    frameSize_ = frame;
    repaint(frameRect());
}

void WaylandFormWindow::show(WindowState)
{
    if (surface_)
        return;
    WaylandSurface::Events events;
    // Runs from a later configure event, never inside the surface's constructor, so surface_ is
    // already set.
    events.configured = [this] {
        // At the buffers' scale, where that is a fraction, the pictures
        // are stretched to it once rather than at every repaint.
        painter_.setDeviceRatio(surface_->scale() == painter_.ratio() ? 0 : surface_->scale());
        // The whole surface, the frame and what lies beyond it.
        const Size window = windowSize();
        repaint(QRect(0, 0, window.width, window.height));
    };
    events.closeAsked = [this] { form_.Unload(); };
    // An output that has gone gives nullptr here, and the compositor then chooses one.
    surface_ = std::make_unique<WaylandSurface>(display_, display_.output(output_), QSize(size_.width, size_.height),
                                                title_, *this, std::move(events));
}

void WaylandFormWindow::repaint(const QRegion& region)
{
    if (!surface_ || !surface_->configured())
        return;  // painted whole once configured
    // The area can be larger than the region asked for, with pending and aligned parts added, so
    // the painter must fill the area it is given.
    surface_->paint(region, [this](QImage& image, const QRegion& area) {
        QPainter painter(&image);
        // With a 1440 by 1080 frame in a 1920 by 1080 window, the 480 pixels right of the frame go
        // black.
        const QRegion outside = area - frameRect();
        for (const QRect& r : outside)
            painter.fillRect(r, Qt::black);
        const QRegion inside = area & frameRect();
        if (!inside.isEmpty())
            painter_.paint(painter, inside);
    });
}

// As on X: what changed, once the handlers now running are done.
void WaylandFormWindow::changesPending()
{
    if (repaintQueued_)
        return;
    repaintQueued_ = true;
    // Tied to this object, so Qt drops the queued call if the window is destroyed first.
    QMetaObject::invokeMethod(this, [this] { repaintChanges(); }, Qt::QueuedConnection);
}

void WaylandFormWindow::repaintChanges()
{
    // Cleared before painting, so a change reported meanwhile queues another repaint.
    repaintQueued_ = false;
    repaint(takeChangedRegion(form_.scene()));
}

void WaylandFormWindow::paintPicture(const Picture& picture, const RectF& target)
{
    painter_.addPicture(picture, target, mapping().frame());
    // Rounds outwards: edges at 10.5 and 20.2 repaint from 10 to 21, leaving no partly covered
    // pixel stale.
    repaint(QRectF(target.x, target.y, target.width, target.height).toAlignedRect());
}

void WaylandFormWindow::setBackColour(Colour colour)
{
    painter_.setBackColour(colour);
    repaint(frameRect());
}

void WaylandFormWindow::setBrightness(int percent)
{
    if (percent == painter_.brightness())
        return;
    painter_.setBrightness(percent);
    repaint(frameRect());
}

bool WaylandFormWindow::isBare(QPointF at) const
{
    return !form_.controlAt(mapping().toFrame(at.x(), at.y()));
}

void WaylandFormWindow::pressed(bool leftButton, QPointF at)
{
    // click_ is told of both ends and decides at the release whether they make a click.
    click_.press(leftButton, isBare(at));
}

void WaylandFormWindow::released(bool leftButton, QPointF at)
{
    if (click_.release(leftButton, isBare(at)))
        form_.raiseClick();
}

void WaylandFormWindow::typed(std::u16string_view text, bool alt)
{
    // Text without a key code raises nothing.
    if (const auto key = keyAsciiOf(text, alt))
        form_.raiseKeyPress(*key);
}

}  // namespace rt::qt
