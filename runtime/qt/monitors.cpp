/*
 * Lists the monitors from Qt's screens or, where the X server knows more Xinerama heads than Qt
 * has screens, from those heads, and marks at most one as primary. QtMonitors watches Qt's screen
 * signals and turns them into one plain callback that does not say what changed. The listener is
 * expected to call list() again, which reads everything afresh, as no list is kept.
 */
#include "runtime/qt/monitors.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xinerama.h>

#include <cstdlib>

#include "runtime/qt/services.h"

namespace rt::qt {

namespace {

// Empty when Qt is not running on X, or when Xinerama is missing or switched off. An empty list
// cannot outnumber Qt's screens, so list() then goes by the screens.
std::vector<QRect> xineramaHeads()
{
    std::vector<QRect> heads;
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return heads;
    // This reply belongs to xcb's own cache and must not be freed, unlike the two replies below.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_xinerama_id);
    if (!extension || !extension->present)
        return heads;
    auto* active = xcb_xinerama_is_active_reply(c, xcb_xinerama_is_active(c), nullptr);
    const bool on = active && active->state;
    std::free(active);
    if (!on)
        return heads;
    if (auto* reply = xcb_xinerama_query_screens_reply(c, xcb_xinerama_query_screens(c), nullptr)) {
        const xcb_xinerama_screen_info_t* info = xcb_xinerama_query_screens_screen_info(reply);
        for (int i = 0; i < xcb_xinerama_query_screens_screen_info_length(reply); ++i)
            heads.emplace_back(info[i].x_org, info[i].y_org, info[i].width, info[i].height);
        std::free(reply);
    }
    return heads;
}

// Where no screen holds the head's centre the primary screen stands in. That can be null, which is
// why list() has a ratio of 1 ready.
QScreen* screenShowing(const QRect& head)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(head.center()))
            return screen;
    return QGuiApplication::primaryScreen();
}

// The handle is the screen's address, so heads sharing one screen share a handle too, and only
// origin and size tell them apart.
Monitor monitorOf(QScreen* screen, const QRect& geometry)
{
    Monitor m;
    m.handle = uintptr_t(screen);
    m.origin = Point{geometry.x(), geometry.y()};
    m.size = Size{geometry.width(), geometry.height()};
    m.screen = screenInfo(screen);
    return m;
}

// Which of them is the primary monitor: the one that is Qt's primary
// screen, else the first on it; -1 when none is.
int primaryMonitor(const std::vector<Monitor>& monitors)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return -1;
    const QRect g = primary->geometry();
    // The first pass wants the screen's exact rectangle. One screen of 3840 by 1080 over two heads
    // of 1920 by 1080 matches neither head, and the second pass then takes the first of them.
    for (size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i].handle == uintptr_t(primary) && monitors[i].origin == Point{g.x(), g.y()} &&
            monitors[i].size == Size{g.width(), g.height()})
            return int(i);
    // Heads joined into one screen by Xinerama alone: the first of them.
    for (size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i].handle == uintptr_t(primary))
            return int(i);
    return -1;
}

}  // namespace

QtMonitors::QtMonitors()
{
    // The unique connection keeps a screen that is watched twice from being told of twice.
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &QtMonitors::tell, Qt::UniqueConnection);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // A screen added later needs its own watch, or its changes of geometry would go unnoticed.
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        tell();
    });
    // Qt still lists the screen while it tells of its removal.
    connect(qApp, &QGuiApplication::screenRemoved, this, &QtMonitors::tell, Qt::QueuedConnection);
    // The clock kept to the primary monitor goes where the primary goes.
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &QtMonitors::tell, Qt::QueuedConnection);
}

void QtMonitors::tell()
{
    if (changed_)
        changed_();
}

std::vector<Monitor> QtMonitors::list() const
{
    std::vector<Monitor> found;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const std::vector<QRect> heads = xineramaHeads();
    // Equal counts stay with Qt's screens; one screen over two heads goes by the heads.
    if (heads.size() > size_t(screens.size())) {
        // The heads are in the server's pixels, Qt's desktop in its own.
        for (const QRect& head : heads) {
            QScreen* screen = screenShowing(head);
            const double ratio = screen ? screen->devicePixelRatio() : 1.0;
            // At ratio 2 a head at x 3840, 3840 pixels wide, becomes one at 1920, 1920 wide.
            found.push_back(
                monitorOf(screen, QRectF(QPointF(head.topLeft()) / ratio, QSizeF(head.size()) / ratio).toRect()));
        }
    } else {
        for (QScreen* screen : screens)
            found.push_back(monitorOf(screen, screen->geometry()));
    }
    if (const int primary = primaryMonitor(found); primary >= 0)
        found[size_t(primary)].primary = true;
    return found;
}

}  // namespace rt::qt
