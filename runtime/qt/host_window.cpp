/*
 * Connects to the X server, settles which window is meant, asks for its events and size, and
 * afterwards turns the server's events into calls of the two callbacks. open() does the work that
 * can fail, and on an early return the half-made object goes, taking its connection along.
 * readEvents(), run by the socket notifier and once from the event loop after open(), keeps the
 * size current and reports the end at most once. Set the callbacks before the event loop next
 * runs: a destroy event read while none is set is not told later.
 */
#include "runtime/qt/host_window.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

#include "runtime/shown_text.h"
#include "runtime/window_id.h"

namespace rt::qt {

namespace {
QString hex(uint32_t id)
{
    return QStringLiteral("0x%1").arg(id, 0, 16);
}
}  // namespace

std::unique_ptr<QtHostWindow> QtHostWindow::open(const HostRequest& request, std::string& error)
{
    std::unique_ptr<QtHostWindow> w(new QtHostWindow);
    int screenNumber = 0;
    // With a null name xcb goes by DISPLAY, and screenNumber gets the screen named there, such as
    // 1 for ":0.1".
    w->connection_ = xcb_connect(nullptr, &screenNumber);
    if (!w->connection_ || xcb_connection_has_error(w->connection_)) {
        error = "cannot open the X display";
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(w->connection_));
    // The roots come in screen order, so screen 1 is one step on. Running out of screens leaves
    // root at 0.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const uint32_t root = screens.rem ? screens.data->root : 0;

    if (request.windowId) {
        const auto id = parseWindowId(*request.windowId);
        if (!id) {
            error = "cannot read the window id \"" + shownText(*request.windowId) +
                    "\": give it in hexadecimal with 0x, or in decimal";
            return nullptr;
        }
        w->id_ = *id;
    } else if (const QByteArray env = qgetenv("XSCREENSAVER_WINDOW"); !env.trimmed().isEmpty()) {
        const auto id = parseWindowId(env.toStdString());
        if (!id) {
            error = "cannot read the window id \"" + shownText(env.toStdString()) + "\" in XSCREENSAVER_WINDOW";
            return nullptr;
        }
        w->id_ = *id;
    } else {
        w->id_ = root;
    }
    // Kept even when another window was chosen, because origin() measures against it.
    w->root_ = root;

    // Watching the window's structure is how we learn of its destruction;
    // asking for it is also the first proof that the window exists.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // The checked request waits for the server's verdict, so an id that names no window shows up
    // here and not as an error event later.
    xcb_generic_error_t* failure =
        xcb_request_check(w->connection_, xcb_change_window_attributes_checked(w->connection_, w->id_, XCB_CW_EVENT_MASK, &mask));
    // Asked only when the first request passed. A failure here lands in the same pointer, so one
    // free() serves both, and freeing null does nothing.
    xcb_get_geometry_reply_t* geometry =
        failure ? nullptr : xcb_get_geometry_reply(w->connection_, xcb_get_geometry(w->connection_, w->id_), &failure);
    std::free(failure);
    if (!geometry) {
        const char* display = std::getenv("DISPLAY");
        error = QStringLiteral("there is no window %1 (%2) on the display %3")
                    .arg(hex(w->id_))
                    .arg(w->id_)
                    .arg(QString::fromLocal8Bit(display ? display : ""))
                    .toStdString();
        return nullptr;
    }
    w->width_ = geometry->width;
    w->height_ = geometry->height;
    std::free(geometry);

    w->notifier_ = new QSocketNotifier(xcb_get_file_descriptor(w->connection_), QSocketNotifier::Read, w.get());
    QObject::connect(w->notifier_, &QSocketNotifier::activated, w.get(), [p = w.get()] { p->readEvents(); });
    // Events read while waiting for the replies above sit in xcb's queue and
    // will not wake the notifier.
    QMetaObject::invokeMethod(w.get(), [p = w.get()] { p->readEvents(); }, Qt::QueuedConnection);
    return w;
}

QtHostWindow::~QtHostWindow()
{
    // The notifier must go before the disconnect closes the descriptor it watches.
    delete notifier_;
    if (connection_)
        xcb_disconnect(connection_);
}

// Asks the server each time where the window's own corner (0, 0) lies in the root window. Without
// a reply the default Point is returned.
Point QtHostWindow::origin() const
{
    Point corner;
    if (auto* reply = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, id_, root_, 0, 0), nullptr)) {
        corner = Point{reply->dst_x, reply->dst_y};
        std::free(reply);
    }
    return corner;
}

void QtHostWindow::readEvents()
{
    bool gone = false;
    bool resized = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit only marks events another client sent with SendEvent, so it is masked off
        // before comparing types.
        const int type = event->response_type & 0x7f;
        if (type == XCB_DESTROY_NOTIFY && reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == id_) {
            gone = true;
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            // A move alone also sends this event, hence the comparison of sizes. Several resizes
            // in one batch end in a single call, with the last size stored.
            if (configure->window == id_ && (configure->width != width_ || configure->height != height_)) {
                width_ = configure->width;
                height_ = configure->height;
                resized = true;
            }
        }
        std::free(event);
    }
    if (xcb_connection_has_error(connection_)) {
        gone = true;
        // The descriptor of a broken connection can stay readable, and an enabled notifier would
        // then wake the loop over and over.
        notifier_->setEnabled(false);
    }
    // The end is told first, and once told it silences the resize of the same batch and later
    // ones.
    if (gone && !goneReported_ && gone_) {
        goneReported_ = true;
        gone_();
    }
    if (resized && !goneReported_ && resized_)
        resized_();
}

}  // namespace rt::qt
