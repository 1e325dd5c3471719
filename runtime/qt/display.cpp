#include "runtime/qt/display.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>

namespace rt {

bool displayAvailable()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0)
        return true;  // offscreen, wayland...: Qt reports its own errors
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        return false;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = c && !xcb_connection_has_error(c);
    if (c)
        xcb_disconnect(c);
    return ok;
}

namespace {
// Room for a whole second's repaint of a 4K screen in the X connection's
// send buffer (the kernel caps it at net.core.wmem_max).
constexpr int kDisplaySendBufferBytes = 4 << 20;
}  // namespace

void enlargeDisplaySendBuffer(QGuiApplication& app)
{
    if (auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>()) {
        const int fd = xcb_get_file_descriptor(x11->connection());
        const int bytes = kDisplaySendBufferBytes;
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    }
}

// Qt sends the window's repaints through shared memory, but then makes a
// round trip to the server before each repaint over the area of the last
// one, which the hands always do: two more wake-ups a second, of the GUI
// thread and of Qt's X event thread. Sent over the connection instead, a
// repaint costs no round trip, and with room for it in the send buffer the
// clock sleeps from one tick to the next. A user's own setting is kept, and
// QT_XCB_NO_MITSHM=0 brings shared memory back (Qt itself would take the
// variable's presence, whatever its value, for a no).
void preparePlatform()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    else if (qgetenv("QT_XCB_NO_MITSHM") == "0")
        qunsetenv("QT_XCB_NO_MITSHM");
}

}  // namespace rt
