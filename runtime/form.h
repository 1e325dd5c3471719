// A form: one top-level window whose controls are items of a graphics scene
// over the pictures painted on the form. Subclasses hold the controls and
// answer the events (load, click, key press, unload) as virtual handlers.
#pragma once

#include <QBackingStore>
#include <QGraphicsScene>
#include <QWindow>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/controls.h"
#include "runtime/property.h"
#include "runtime/services.h"

namespace rt {

class Form;
class Timer;
class TimerGroup;

// The window. It paints the pictures put on the form and the scene's
// controls over them into its own backing store, repaints only what changed
// in the scene, and turns clicks on bare window area and character keys
// into the form's events.
class FormView final : public QWindow {
public:
    FormView(Form& form, QGraphicsScene* scene);

    // The size the form is laid out for, in pixels. The window shows it
    // shrunk when it is smaller: a screen-saver host's preview.
    void setFrameSize(const QSize& frame);

    // Puts a picture on the form's background, stretched to target (frame
    // pixels). What is painted stays: each repaint draws it again from the
    // picture for the exposed area only, so no window-sized copy is kept.
    void paintPicture(QImage image, const QRectF& target);

    // For checks: what the window shows over area (the whole window by
    // default), drawn afresh as a repaint draws it; and the background alone.
    QImage grab(const QRect& area = QRect()) const;
    QImage renderBackground() const;
    // What the window holds now, as repainted piece by piece.
    QImage shown() const;
    // Repaints made so far (each sent to the screen at once).
    int paintCount() const { return paints_; }

protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct PaintedPicture {
        QImage image;
        QRectF target;
        QRectF source;
    };
    QRect frameRect() const;
    bool miniature() const;
    QPoint toFrame(const QPointF& windowPixel) const;
    void repaint(const QRegion& region);
    void repaintMiniature(const QRegion& region);
    void paintAndSend(const QRegion& region);
    void paint(QPainter& painter, const QRegion& region) const;
    void paintBackground(QPainter& painter, const QRectF& rect) const;

    Form& form_;
    QGraphicsScene* scene_;
    QBackingStore store_;
    std::vector<PaintedPicture> pictures_;
    QSize frameSize_;  // empty: the window's own size
    QImage frame_;     // a miniature's frame at full size
    bool painted_ = false;  // the backing store holds the whole window
    int paints_ = 0;
    bool pressOnBare_ = false;
};

struct ScreenObject {
    double Width = 0;   // twips
    double Height = 0;  // twips
    double TwipsPerPixelX = 15;
    double TwipsPerPixelY = 15;
};

struct AppObject {
    QString Path;
};

class Form {
public:
    explicit Form(Services services, QString caption);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The runtime's start-up: raise Load, then show the window.
    void run();

    // Event handlers.
    virtual void Form_Load() {}
    virtual void Form_Click() {}
    virtual void Form_KeyPress(int16_t& KeyAscii) { (void)KeyAscii; }
    virtual void Form_Unload(int16_t& Cancel) { (void)Cancel; }

    // Form properties, twips.
    Property<int> WindowState;   // 0 normal, 1 minimized, 2 maximized
    Single Width;
    Single Height;
    Single ScaleWidth;           // read-only: inner size
    Single ScaleHeight;
    void Move(double left, double top);
    void PaintPicture(const Picture& picture, double x, double y, double width, double height);
    // Keeps the window above all others, without moving, sizing or
    // activating it (the window manager's "above" state).
    void SetTopMost();
    void setIcon(const QString& resourcePath);
    // Puts the window on a monitor (`area` of the desktop, on Qt's screen
    // `screen`): Move then places it relative to the monitor's corner, and a
    // window over the whole monitor is shown full screen there. Called
    // before run().
    void placeOn(QScreen* screen, const QRect& area);
    // Draws into an existing window of another program (a screen-saver
    // host) instead of a window of its own: as a child filling it (`size`,
    // in pixels), not top-most, taking no input. A form laid out larger than
    // the window is shown shrunk to fit it. Called before run().
    void hostIn(quintptr window, const QSize& size);
    bool hosted() const { return hostWindow_ != nullptr; }

    void Unload();
    void End();
    bool ended() const { return ended_; }

    // Runtime services.
    const ScreenObject Screen;
    const AppObject App;
    QDateTime Now() const;            // whole seconds
    QDate Date() const;
    QTime Time() const;               // whole seconds
    static int Hour(const QDateTime& t) { return t.time().hour(); }
    static int Minute(const QDateTime& t) { return t.time().minute(); }
    static int Second(const QDateTime& t) { return t.time().second(); }
    // 1 to 7; firstDayOfWeek 0: the locale's first day, 1: Sunday, 2: Monday...
    int Weekday(const QDate& date, int firstDayOfWeek = 1) const;
    QString WeekdayName(int weekday, bool abbreviate = false, int firstDayOfWeek = 0) const;
    QString DateText(const QDate& date) const;

    Services& services() { return services_; }
    const Services& services() const { return services_; }

    // Runtime internals shared with the controls.
    QGraphicsScene& scene() { return scene_; }
    FormView& view() { return *view_; }
    double twipsPerPixel() const { return Screen.TwipsPerPixelX; }
    double devicePixelRatio() const { return services_.screen.devicePixelRatio; }
    double nextFrontZ() { return ++frontZ_; }
    double nextBackZ() { return --backZ_; }
    // The one system timer the form's timers share (runtime/timer.cpp).
    std::shared_ptr<TimerGroup>& timerGroup() { return timerGroup_; }
    const std::shared_ptr<TimerGroup>& timerGroup() const { return timerGroup_; }
    // Names of the scene's controls from front to back, hidden ones included.
    std::vector<QString> stackingOrder() const;
    // The visible control under a window pixel, or nullptr for bare window.
    QGraphicsItem* controlAt(const QPoint& pixel) const;

    void raiseClick();
    void raiseKeyPress(int16_t code);

private:
    void resizeWindow();
    bool coversItsScreen() const;

    Services services_;
    QGraphicsScene scene_;
    FormView* view_;  // owned: deleted in ~Form
    QWindow* hostWindow_ = nullptr;  // owned; stands for the host's window
    QSize hostSize_;                 // of the host's window; empty when not hosted
    std::shared_ptr<TimerGroup> timerGroup_;
    int windowState_ = 2;
    float width_ = 6000, height_ = 2700;
    float left_ = 0, top_ = 0;
    QRect monitor_;  // the part of the desktop placeOn chose, in desktop pixels
    double frontZ_ = 0, backZ_ = -1000000;
    bool ended_ = false;
};

}  // namespace rt
