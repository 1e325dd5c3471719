// The form's window as a surface of the clock's own on a Wayland compositor
// (wayland_surface.h), for a clock over a whole output: painted with Qt
// into shared memory, only what changed in the form's scene, and clicks and
// keys turned into the form's events by the rules every platform follows
// (runtime/form_input.h). A control's tip is not shown there.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>

#include <memory>
#include <string>

#include "runtime/form_input.h"
#include "runtime/frame_mapping.h"
#include "runtime/platform.h"
#include "runtime/qt/frame_painter.h"
#include "runtime/qt/wayland_seat.h"
#include "runtime/qt/wayland_surface.h"

namespace rt::qt {

class WaylandDisplay;

class WaylandFormWindow final : public QObject, public FormWindow, public WaylandInput {
public:
    WaylandFormWindow(Form& form, WaylandDisplay& display);
    ~WaylandFormWindow() override;

    // FormWindow
    void setTitle(const std::string& title) override { title_ = title; }
    void setIcon(const std::string&) override {}
    void resize(Size pixels) override { size_ = pixels; }
    void setFrameSize(Size frame) override;
    // The surface covers its output; where on it is the compositor's.
    void move(Point) override {}
    void show(WindowState state) override;
    void hide() override { surface_.reset(); }
    // A layer-shell overlay and a full-screen window are above all others.
    void setTopMost() override {}
    // The host modes stay on X.
    void hostIn(uint64_t) override {}
    void paintPicture(const Picture& picture, const RectF& target) override;
    void setBackColour(Colour colour) override;
    void setBrightness(int percent) override;
    void changesPending() override;
    void placeOn(const Monitor& monitor) override { output_ = monitor.handle; }
    void followHost() override {}

    // WaylandInput
    void pressed(bool leftButton, QPointF at) override;
    void released(bool leftButton, QPointF at) override;
    void typed(std::u16string_view text, bool alt) override;

    // What the surface shows now; for checks.
    QImage shown() const { return surface_ ? surface_->shown() : QImage(); }

private:
    Size windowSize() const;
    FrameMapping mapping() const { return FrameMapping{windowSize(), frameSize_}; }
    QRect frameRect() const;
    void repaint(const QRegion& region);
    void repaintChanges();
    bool isBare(QPointF at) const;

    Form& form_;
    WaylandDisplay& display_;
    FramePainter painter_;
    std::unique_ptr<WaylandSurface> surface_;
    std::string title_;
    uintptr_t output_ = 0;  // the monitor's handle: its WaylandOutput
    Size size_;
    Size frameSize_;
    bool repaintQueued_ = false;
    ClickRule click_;
};

}  // namespace rt::qt
