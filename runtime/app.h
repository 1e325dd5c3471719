// Program-level services of the runtime: checking for a display before Qt
// would abort on a missing one, running a form to its end, ending cleanly on
// SIGTERM, and the screen-saver host mode: drawing into a window that
// another program owns, and sharing one set of bells among the copies that
// run on one display.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "runtime/services.h"

class QApplication;
class QSocketNotifier;
struct xcb_connection_t;

namespace rt {

class Form;

// Whether the platform Qt will use can be reached. For X11 this opens and
// closes a connection to the display.
bool displayAvailable();

// Settles, before the application object exists, how the window's pictures
// travel to the X server.
void preparePlatform();

// Loads and shows the form, then runs the event loop until the form ends.
int runForm(QApplication& app, Form& form);

// Maps the classic Windows font names onto faces Debian ships with the same
// metrics or the nearest look.
void installFontSubstitutes();

// Starts catching SIGTERM; call it first thing, so that a signal that comes
// during start-up is kept for the event loop.
void catchTermination();

// Calls `ended` from the event loop once SIGTERM has arrived. The signal
// handler itself only writes to a socket, which is all it may safely do.
void endOnTermination(std::function<void()> ended);

// What the command line asks for. Without the host options the program is
// the plain full-screen clock, and every other argument is ignored.
struct HostRequest {
    bool root = false;                  // --root
    std::optional<QString> windowId;    // --window-id ID
    bool hosted() const { return root || windowId.has_value(); }
};

// Reads --root and --window-id ID (also --window-id=ID, and the single-dash
// spellings screen-saver hosts use). Returns an error text for a
// --window-id without its ID.
std::optional<QString> parseCommandLine(int argc, char** argv, HostRequest& request);

// A window id: hexadecimal with a leading 0x, or decimal. Nullopt when the
// text is neither, or is 0.
std::optional<uint32_t> parseWindowId(const QString& text);

// The host's window, watched on a connection of its own so that the program
// learns at once when the window is destroyed.
class HostWindow final : public QObject {
public:
    // Finds the window the request names: the --window-id, else the window
    // in XSCREENSAVER_WINDOW, else the root window. Nullptr and an error text
    // when the id cannot be read or no such window exists.
    static std::unique_ptr<HostWindow> open(const HostRequest& request, QString& error);
    ~HostWindow() override;

    uint32_t id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool isRoot() const { return isRoot_; }

    // Called once, from the event loop, when the window is destroyed or the
    // display goes away.
    void onGone(std::function<void()> gone) { gone_ = std::move(gone); }

private:
    HostWindow() = default;
    void readEvents();

    xcb_connection_t* connection_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    uint32_t id_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool isRoot_ = false;
    bool goneReported_ = false;
    std::function<void()> gone_;
};

// Whether this process strikes the bells for its display. The first process
// on a display to ask gets a lock that it holds until it exits, however it
// exits; every later one gets false while that process lives.
bool takeBellsOfDisplay();

// The player of a copy that shares its display with others: it plays only
// while this process holds the display's bells, and asks for them again at
// every request, so that when the copy that rang dies, or a host restarts
// its copies and the old one lingers, a survivor rings the next bell. The
// real player is made only when first needed.
class DisplayBellsPlayer final : public SoundPlayer {
public:
    explicit DisplayBellsPlayer(std::function<std::unique_ptr<SoundPlayer>()> make) : make_(std::move(make)) {}
    void play(const QString& path) override;

private:
    std::function<std::unique_ptr<SoundPlayer>()> make_;
    std::unique_ptr<SoundPlayer> player_;
    SilentPlayer silent_;
};

}  // namespace rt
