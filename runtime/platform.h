// What a platform does for a program, and nothing more: for the forms
// runtime, a window that shows the form model and turns input into the
// form's events, the built-in pictures, captions laid out in the platform's
// fonts and one timed wake-up under the scheduler; for the program, the
// clock, the locale's texts, sound, the program's folder and the user's
// files, the desktop's monitors and a screen-saver host's window, and the
// event loop. Stacking, hit testing, what changed since the last paint, the
// controls, the timers' rule and which form goes where (shell/) are the
// runtime's own.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <vector>

#include "runtime/geometry.h"
#include "runtime/host_request.h"
#include "runtime/picture.h"
#include "runtime/services.h"
#include "runtime/system.h"
#include "runtime/user_files.h"

namespace rt {

class Form;
class Scheduler;

// Colours are &H00BBGGRR: red in the low byte.
using Colour = uint32_t;
inline constexpr Colour kRed = 0x000000FF;
inline constexpr Colour kBlue = 0x00FF0000;
inline constexpr Colour kCyan = 0x00FFFF00;
inline constexpr Colour kWhite = 0x00FFFFFF;
inline constexpr Colour kBlack = 0x00000000;
constexpr int redOf(Colour colour) { return int(colour & 0xFF); }
constexpr int greenOf(Colour colour) { return int((colour >> 8) & 0xFF); }
constexpr int blueOf(Colour colour) { return int((colour >> 16) & 0xFF); }
inline constexpr int kFullBrightness = 100;

struct LabelFont {
    std::string family;
    double points = 8.25;
    bool bold = false;
    bool italic = false;
};

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// A monitor of the desktop: the part of the desktop it shows, in the
// desktop's pixels, and what a form laid out on it is told of its screen.
struct Monitor {
    uintptr_t handle = 0;  // the platform's own, where a window is tied to it; else 0
    Point origin;
    Size size;
    bool primary = false;
    ScreenInfo screen;
    // The same monitor showing the same part of the desktop.
    bool sameAs(const Monitor& other) const
    {
        return handle == other.handle && origin == other.origin && size == other.size;
    }
};

// The desktop's monitors, followed.
class Monitors {
public:
    virtual ~Monitors() = default;
    // Every monitor there is now, in the platform's order.
    virtual std::vector<Monitor> list() const = 0;
    // Called from the event loop when a monitor has come or gone, shows
    // another part of the desktop, or the primary monitor has changed.
    virtual void onChanged(std::function<void()> changed) = 0;
};

// A screen-saver host's window the clock draws into, watched.
class HostWindow {
public:
    virtual ~HostWindow() = default;
    // For FormWindow::hostIn.
    virtual uint64_t id() const = 0;
    // Where the window lies on the desktop, in the desktop's device pixels
    // (a monitor's pixels times its screen's device pixel ratio).
    virtual Point origin() const = 0;
    virtual Size size() const = 0;
    // Each called from the event loop: the host has given the window a new
    // size; the window has moved on the desktop; the window is destroyed
    // (once).
    virtual void onResized(std::function<void()> resized) = 0;
    virtual void onMoved(std::function<void()> moved) = 0;
    virtual void onGone(std::function<void()> gone) = 0;
};

// The form's one window. It paints what the form painted on it and the
// form's controls over that, and repaints what changed when asked.
class FormWindow {
public:
    virtual ~FormWindow() = default;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setIcon(const std::string& pictureName) = 0;
    virtual void resize(Size pixels) = 0;
    // The size the form is laid out for, in pixels. The window shows it
    // shrunk when the window is smaller: a screen-saver host's preview.
    virtual void setFrameSize(Size frame) = 0;
    virtual void move(Point pixels) = 0;
    // Shows the window and, unless hosted, raises it and takes the keyboard.
    virtual void show(WindowState state) = 0;
    virtual void hide() = 0;
    // Keeps the window above all others, without moving, sizing or
    // activating it.
    virtual void setTopMost() = 0;
    // Draws into an existing window of another program (a screen-saver
    // host) instead: as a child filling it, not top-most, taking no input.
    virtual void hostIn(uint64_t nativeWindow) = 0;
    // Puts the window on a monitor: moves are then made from the monitor's
    // top left, and a window over the whole monitor covers it. Called before
    // the form runs.
    virtual void placeOn(const Monitor& monitor) = 0;
    // The host's window has moved: a hosted window that is not the host's
    // own child goes with it.
    virtual void followHost() = 0;
    // Puts a picture on the form's background, stretched to target; what is
    // painted stays.
    virtual void paintPicture(const Picture& picture, const RectF& target) = 0;
    // The colour shown where no picture is painted (white until told).
    virtual void setBackColour(Colour colour) = 0;
    // Shows everything, pictures painted on the form and controls, at this
    // share of its colour, in percent: each channel scaled.
    virtual void setBrightness(int percent) = 0;
    // The form model has changes to show: repaint them once the handlers
    // now running are done (Form::takeChanges), however many came.
    virtual void changesPending() = 0;
};

// A caption's text, laid out in a font of the platform.
class TextBox {
public:
    virtual ~TextBox() = default;
    // Lines separated by '\n', UTF-8.
    virtual void setText(const std::string& text) = 0;
    virtual void setColour(Colour colour) = 0;
    // The widest line's advance and the lines' height, in pixels: the size a
    // label takes.
    virtual Size measure() const = 0;
    // The area the text covers when drawn at (0, 0).
    virtual RectF bounds() const = 0;
};

// A program's one way to its platform. A program makes its backend's
// platform once, at start-up, and hands it on as this: the system's parts
// every program has (system.h), and the windows.
class Platform : public System {
public:
    virtual ~Platform() = default;

    // For the forms runtime.
    virtual std::unique_ptr<FormWindow> makeWindow(Form& form) = 0;
    // A built-in picture by name ("emblem.gif"); its size is read at once.
    virtual Picture loadPicture(const std::string& name) = 0;
    virtual std::unique_ptr<TextBox> makeTextBox(const LabelFont& font, Colour colour) = 0;

    // The user's locale's texts.
    virtual Locale& locale() = 0;
    // The primary monitor's screen.
    virtual ScreenInfo primaryScreen() = 0;
    virtual UserFiles& userFiles() = 0;

    // The desktop's monitors, followed from the first call on.
    virtual Monitors& monitors() = 0;
    // The screen-saver host's window the request names, watched; nullptr,
    // with why in `error`, where there is no such window.
    virtual std::unique_ptr<HostWindow> openHostWindow(const HostRequest& request, std::string& error) = 0;

    // Runs the event loop until end(), then ends the program there with the
    // status end() gave, at once: a sound still playing, or a stalled sound
    // server holding the player, would otherwise keep the process alive
    // after the forms have gone. After an end asked before the loop runs,
    // it ends the program at once.
    [[noreturn]] void run()
    {
        loop();
        std::abort();  // never reached: the loop's end is the program's
    }
    // Ends the event loop, and with it the program, with this status.
    virtual void end(int status) = 0;
    // Ends the program now, as the end of the event loop does.
    [[noreturn]] void endNow(int status)
    {
        end(status);
        run();
    }

    // What a form is given of the platform: its clock, locale, primary
    // screen and folder, `sound` for the form's bells, and the program's end.
    Services services(SoundPlayer& sound)
    {
        return Services{*this, clock(), locale(), sound, primaryScreen(), programFolder(), [this] { end(0); }};
    }

protected:
    // The event loop of run(), which ends the program.
    virtual void loop() = 0;
};

}  // namespace rt
