// The display the window goes to: whether it can be reached at all, and
// how the window's pictures travel to it.
#pragma once

class QGuiApplication;

namespace rt {

// Whether the platform Qt will use can be reached. For X11 this opens and
// closes a connection to the display.
bool displayAvailable();

// Settles, before the application object exists, how the window's pictures
// travel to the X server.
void preparePlatform();

// Gives the X connection room for a whole second's repaint, so that sending
// it never waits on the server.
void enlargeDisplaySendBuffer(QGuiApplication& app);

}  // namespace rt
