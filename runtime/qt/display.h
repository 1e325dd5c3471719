// Which display the clock opens, and how the window's pictures travel to
// it. The display is settled before the application object exists: Qt
// aborts the program when its platform cannot start, so the display is
// tried first and a missing one reported in plain words.
#pragma once

#include <QString>

#include <optional>

class QGuiApplication;

namespace rt::qt {

// Which display system the user asked for.
enum class DisplayChoice {
    Automatic,  // X where it can be reached, else Wayland through Qt's platform
    X11,        // X alone (Xwayland in a Wayland session)
    Wayland,    // the compositor itself, in windows of the clock's own
};

// Picks Qt's platform: X when DISPLAY can be reached, else Wayland when
// WAYLAND_DISPLAY can; with needsX (the host modes, whose window is an X
// window) or the X11 choice only X. A platform the user named in
// QT_QPA_PLATFORM is kept where it can serve. With the Wayland choice and
// WAYLAND_DISPLAY reachable, `ownWindows` is set: Qt is to run offscreen,
// only painting, and the program's own connection shows the windows
// (wayland_display.h); an unreachable one falls back to the automatic
// choice. Returns what is missing when no display can be used.
std::optional<QString> chooseDisplay(bool needsX, DisplayChoice choice, bool& ownWindows);

// Settles, before the application object exists, how the window's pictures
// travel to the X server.
void preparePlatform();

// Gives the X connection room for a whole second's repaint, so that sending
// it never waits on the server.
void enlargeDisplaySendBuffer(QGuiApplication& app);

}  // namespace rt::qt
