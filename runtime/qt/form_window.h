// The form's window on Qt. It repaints only what changed in the form's
// scene and sends the pixels the way the display allows: into the X
// server's own copy of the window, through Qt's backing store, or shrunk
// as a miniature; it turns clicks and keys into the form's events, and
// shows a control's tip as Qt's tooltip while the pointer rests on it
// (runtime/form_input.h).
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <vector>

#include "runtime/form_input.h"
#include "runtime/frame_mapping.h"
#include "runtime/platform.h"
#include "runtime/qt/frame_painter.h"
#include "runtime/qt/miniature.h"
#include "runtime/qt/store_surface.h"
#include "runtime/qt/x_surface.h"

namespace rt::qt {

class QtFormWindow final : public QWindow, public FormWindow {
public:
    explicit QtFormWindow(Form& form);
    ~QtFormWindow() override;

    // FormWindow
    void setTitle(const std::string& title) override;
    void setIcon(const std::string& pictureName) override;
    void resize(Size pixels) override;
    void setFrameSize(Size frame) override;
    void move(Point pixels) override;
    void show(WindowState state) override;
    void hide() override
    {
        endToolTip();
        QWindow::hide();
    }
    void setTopMost() override;
    void hostIn(uint64_t nativeWindow) override;
    void paintPicture(const Picture& picture, const RectF& target) override;
    void setBackColour(Colour colour) override;
    void setBrightness(int percent) override;
    void changesPending() override;
    // On Qt's screen the monitor names; a window over the whole monitor is
    // shown full screen there.
    void placeOn(const Monitor& monitor) override;
    // The host's child moves with it.
    void followHost() override {}

    // For checks: what the window shows over area (the whole window by
    // default), drawn afresh as a repaint draws it; and the background alone.
    QImage grab(const QRect& area = QRect()) const;
    QImage renderBackground() const;
    // What the window holds now, as repainted piece by piece.
    QImage shown() const;
    // Repaints made so far (each sent to the screen at once).
    int paintCount() const { return paints_; }
    // Whether the X server alone keeps the window's pixels.
    bool keptByServer() const { return xSurface_ != nullptr; }

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    FrameMapping mapping() const { return FrameMapping{Size{width(), height()}, frameSize_}; }
    QRect frameRect() const;
    void prepareSurface();
    void repaintChanges();
    void repaint(const QRegion& region);
    bool isBare(const QPointF& position) const;
    bool coversItsScreen() const;
    void showToolTip();
    void endToolTip();

    Form& form_;
    FramePainter painter_;
    // Where the X server keeps the window's pixels, the program keeps none
    // and the backing store stays empty; a miniature uses the store.
    StoreSurface store_;
    std::unique_ptr<XSurface> xSurface_;
    Miniature miniature_;
    QWindow* host_ = nullptr;  // owned; stands for the host's window
    QRect monitor_;            // the part of the desktop placeOn chose, in desktop pixels
    Size frameSize_;           // empty: the window's own size
    bool painted_ = false;     // the window's surface holds the whole window
    bool repaintQueued_ = false;
    int paints_ = 0;
    ClickRule click_;
    ToolTipRule tips_;
    QTimer tipDelay_;  // runs while the pointer may be resting on a tip
    QPoint tipAt_;     // where the pointer was last, on the desktop
};

}  // namespace rt::qt
