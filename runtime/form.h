// A form: one top-level window whose controls are items of the form's scene
// over the pictures painted on the form. Subclasses hold the controls and
// answer the events (load, click, key press, unload) as virtual handlers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/controls.h"
#include "runtime/datetime.h"
#include "runtime/platform.h"
#include "runtime/property.h"
#include "runtime/scene.h"
#include "runtime/services.h"

namespace rt {

struct ScreenObject {
    double Width = 0;   // twips
    double Height = 0;  // twips
    double TwipsPerPixelX = 15;
    double TwipsPerPixelY = 15;
};

struct AppObject {
    std::string Path;
};

class Form {
public:
    explicit Form(Services services, std::string caption);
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
    // The colour of the window where no picture is painted.
    void setBackColour(Colour colour) { window_->setBackColour(colour); }
    // The whole window, photograph and controls, at this brightness in
    // percent (kFullBrightness: as painted).
    void setBrightness(int percent);
    int brightness() const { return brightness_; }
    // Every control shown this many pixels from where it is placed; what is
    // painted on the form stays.
    void setDrift(Point offset) { scene_.setOffset(offset); }
    Point drift() const { return scene_.offset(); }
    // Keeps the window above all others, without moving, sizing or
    // activating it (the window manager's "above" state).
    void SetTopMost();
    // A built-in picture, by name ("emblem.gif").
    Picture LoadPicture(const std::string& name) const;
    void setIcon(const std::string& pictureName);
    // Draws into an existing window of another program (a screen-saver
    // host) instead of a window of its own: as a child filling it (`size`,
    // in pixels), not top-most, taking no input. A form laid out larger than
    // the window is shown shrunk to fit it. Called before run().
    void hostIn(uint64_t nativeWindow, Size size);
    bool hosted() const { return hosted_; }

    void Unload();
    void End();
    bool ended() const { return ended_; }

    // Runtime services: the clock and the locale's calendar
    // (runtime/form_calendar.cpp).
    const ScreenObject Screen;
    const AppObject App;
    DateTime Now() const;            // whole seconds
    rt::Date Date() const;
    rt::Time Time() const;           // whole seconds
    static int Hour(const DateTime& t) { return t.time().hour(); }
    static int Minute(const DateTime& t) { return t.time().minute(); }
    static int Second(const DateTime& t) { return t.time().second(); }
    // 1 to 7; firstDayOfWeek 0: the locale's first day, 1: Sunday, 2: Monday...
    int Weekday(const rt::Date& date, int firstDayOfWeek = 1) const;
    std::string WeekdayName(int weekday, int firstDayOfWeek = 0) const;
    std::string DateText(const rt::Date& date) const;

    Services& services() { return services_; }
    const Services& services() const { return services_; }
    // While the form's timers run on one reading of the clock, Now, Date
    // and Time answer that reading: the handlers of one wake-up see one
    // moment, and the local time is looked up once a wake-up, not once a
    // handler (each lookup checks the system's time zone file).
    void holdClock(const DateTime& reading) { heldClock_ = reading; }
    void releaseClock() { heldClock_.reset(); }

    // Runtime internals shared with the controls and the platform.
    Scene& scene() { return scene_; }
    const Scene& scene() const { return scene_; }
    FormWindow& window() { return *window_; }
    double twipsPerPixel() const { return Screen.TwipsPerPixelX; }
    double devicePixelRatio() const { return services_.screen.devicePixelRatio; }
    double nextFrontZ() { return ++frontZ_; }
    double nextBackZ() { return --backZ_; }
    // Names of the scene's controls from front to back, hidden ones included.
    std::vector<std::string> stackingOrder() const;
    // The visible control under a window pixel, or nullptr for bare window.
    const SceneItem* controlAt(Point pixel) const { return scene_.at(pixel); }

    // Input as the window sees it.
    void raiseClick();
    void raiseKeyPress(int16_t code);

private:
    void resizeWindow();
    DateTime clockNow() const { return heldClock_ ? *heldClock_ : services_.clock.now(); }

    Services services_;
    Scene scene_;
    std::unique_ptr<FormWindow> window_;
    int windowState_ = 2;
    float width_ = 6000, height_ = 2700;
    float left_ = 0, top_ = 0;
    double frontZ_ = 0, backZ_ = -1000000;
    bool hosted_ = false;
    Size hostSize_;  // of the host's window; empty when not hosted
    bool ended_ = false;
    bool endRefused_ = false;
    int brightness_ = kFullBrightness;
    std::optional<DateTime> heldClock_;
};

}  // namespace rt
