#include "runtime/qt/display.h"

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>

#include <xcb/xcb.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace rt::qt {

namespace {

bool xDisplayReachable()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = c && !xcb_connection_has_error(c);
    if (c)
        xcb_disconnect(c);
    return ok;
}

// Where the compositor listens, found as Wayland's client library finds
// it: WAYLAND_DISPLAY, a name under XDG_RUNTIME_DIR or an absolute path.
QByteArray waylandSocketPath()
{
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty() || name.startsWith('/'))
        return name;
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    return runtimeDir.isEmpty() ? QByteArray() : runtimeDir + '/' + name;
}

bool waylandDisplayReachable()
{
    const QByteArray path = waylandSocketPath();
    sockaddr_un address{};
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Qt's Wayland platform is a package of its own (qt6-wayland); without it
// Qt would abort with a list of the platforms it has.
bool waylandPlatformInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

QString whatIsMissing(bool needsX, bool xAsked = false)
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString x = display.isEmpty() ? QStringLiteral("no X display (DISPLAY is not set)")
                                        : QStringLiteral("cannot open the X display %1").arg(display);
    if (needsX)
        return x + QStringLiteral(", and a screen-saver host's window is an X window");
    if (xAsked)
        return x + QStringLiteral(", and X was asked for");
    const QString w = wayland.isEmpty() ? QStringLiteral("no Wayland display (WAYLAND_DISPLAY is not set)")
                                        : QStringLiteral("cannot reach the Wayland display %1").arg(wayland);
    return x + QStringLiteral(" and ") + w + QStringLiteral("; run it from a desktop session");
}

}  // namespace

std::optional<QString> chooseDisplay(bool needsX, DisplayChoice choice, bool& ownWindows)
{
    ownWindows = false;
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    if (needsX || choice == DisplayChoice::X11) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return xDisplayReachable() ? std::nullopt : std::optional(whatIsMissing(needsX, true));
    }
    if (choice == DisplayChoice::Wayland && waylandDisplayReachable()) {
        ownWindows = true;
        return std::nullopt;
    }
    if (!asked.isEmpty() && !asked.startsWith("xcb"))
        return std::nullopt;  // offscreen, wayland...: Qt reports its own errors
    // X first where both are there: a Wayland desktop's X server shows a
    // full-screen X window as well, on every monitor.
    if (xDisplayReachable()) {
        qputenv("QT_QPA_PLATFORM", asked.isEmpty() ? QByteArray("xcb") : asked);
        return std::nullopt;
    }
    if (asked.isEmpty() && waylandDisplayReachable()) {
        if (!waylandPlatformInstalled())
            return QStringLiteral("the desktop is a Wayland display (%1), and Qt's Wayland platform is not "
                                  "installed: install the package qt6-wayland")
                .arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
        qputenv("QT_QPA_PLATFORM", "wayland");
        return std::nullopt;
    }
    return whatIsMissing(false);
}

namespace {
// Room for a whole second's repaint of a 4K screen in the X connection's
// send buffer (the kernel caps it at net.core.wmem_max).
constexpr int kDisplaySendBufferBytes = 4 << 20;
}  // namespace

void enlargeDisplaySendBuffer(QGuiApplication& app)
{
    // Qt's offscreen platform answers for this interface too, without a
    // connection.
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) {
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

}  // namespace rt::qt
