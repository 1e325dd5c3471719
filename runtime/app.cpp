#include "runtime/app.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include "runtime/form.h"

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

void enlargeDisplaySendBuffer(QApplication& app)
{
    if (auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>()) {
        const int fd = xcb_get_file_descriptor(x11->connection());
        const int bytes = kDisplaySendBufferBytes;
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    }
}
}  // namespace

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

int runForm(QApplication& app, Form& form)
{
    enlargeDisplaySendBuffer(app);
    form.run();
    if (form.ended())
        return 0;
    return app.exec();
}

void installFontSubstitutes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

// ---- SIGTERM ----

namespace {
int terminationPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(terminationPipe[0], &byte, 1);
    errno = saved;
}
}  // namespace

void catchTermination()
{
    if (terminationPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, terminationPipe) != 0)
        return;  // the signal keeps its default action: the process still ends
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

void endOnTermination(std::function<void()> ended)
{
    catchTermination();
    if (terminationPipe[1] < 0)
        return;
    auto* notifier = new QSocketNotifier(terminationPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, ended = std::move(ended)] {
        char buffer[16];
        while (::read(terminationPipe[1], buffer, sizeof buffer) > 0) {
        }
        notifier->setEnabled(false);
        ended();
    });
}

// ---- The command line ----

std::optional<uint32_t> parseWindowId(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    qulonglong value = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toULongLong(&ok, 16);
    else if (!t.isEmpty() && t.at(0).isDigit())
        value = t.toULongLong(&ok, 10);
    if (!ok || value == 0 || value > 0xFFFFFFFFull)
        return std::nullopt;
    return uint32_t(value);
}

std::optional<QString> parseCommandLine(int argc, char** argv, HostRequest& request)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--root") || arg == QLatin1String("-root")) {
            request.root = true;
        } else if (arg == QLatin1String("--window-id") || arg == QLatin1String("-window-id")) {
            if (i + 1 >= argc)
                return QStringLiteral("%1 needs a window id, in hexadecimal with 0x or in decimal").arg(arg);
            request.windowId = QString::fromLocal8Bit(argv[++i]);
        } else if (arg.startsWith(QLatin1String("--window-id="))) {
            request.windowId = arg.mid(int(std::strlen("--window-id=")));
        }
    }
    return std::nullopt;
}

// ---- The host's window ----

namespace {
QString hex(uint32_t id)
{
    return QStringLiteral("0x%1").arg(id, 0, 16);
}
}  // namespace

std::unique_ptr<HostWindow> HostWindow::open(const HostRequest& request, QString& error)
{
    std::unique_ptr<HostWindow> w(new HostWindow);
    int screenNumber = 0;
    w->connection_ = xcb_connect(nullptr, &screenNumber);
    if (!w->connection_ || xcb_connection_has_error(w->connection_)) {
        error = QStringLiteral("cannot open the X display");
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(w->connection_));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const uint32_t root = screens.rem ? screens.data->root : 0;

    if (request.windowId) {
        const auto id = parseWindowId(*request.windowId);
        if (!id) {
            error = QStringLiteral("cannot read the window id \"%1\": give it in hexadecimal with 0x, or in decimal")
                        .arg(*request.windowId);
            return nullptr;
        }
        w->id_ = *id;
    } else if (const QByteArray env = qgetenv("XSCREENSAVER_WINDOW"); !env.trimmed().isEmpty()) {
        const auto id = parseWindowId(QString::fromLocal8Bit(env));
        if (!id) {
            error = QStringLiteral("cannot read the window id \"%1\" in XSCREENSAVER_WINDOW").arg(QString::fromLocal8Bit(env));
            return nullptr;
        }
        w->id_ = *id;
    } else {
        w->id_ = root;
    }
    w->isRoot_ = w->id_ == root;

    // Watching the window's structure is how we learn of its destruction;
    // asking for it is also the first proof that the window exists.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_generic_error_t* failure =
        xcb_request_check(w->connection_, xcb_change_window_attributes_checked(w->connection_, w->id_, XCB_CW_EVENT_MASK, &mask));
    xcb_get_geometry_reply_t* geometry =
        failure ? nullptr : xcb_get_geometry_reply(w->connection_, xcb_get_geometry(w->connection_, w->id_), &failure);
    std::free(failure);
    if (!geometry) {
        const char* display = std::getenv("DISPLAY");
        error = QStringLiteral("there is no window %1 (%2) on the display %3")
                    .arg(hex(w->id_))
                    .arg(w->id_)
                    .arg(QString::fromLocal8Bit(display ? display : ""));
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

HostWindow::~HostWindow()
{
    delete notifier_;
    if (connection_)
        xcb_disconnect(connection_);
}

void HostWindow::readEvents()
{
    bool gone = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
            reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == id_)
            gone = true;
        std::free(event);
    }
    if (xcb_connection_has_error(connection_)) {
        gone = true;
        notifier_->setEnabled(false);
    }
    if (gone && !goneReported_ && gone_) {
        goneReported_ = true;
        gone_();
    }
}

// ---- One set of bells per display ----

namespace {
// The display without its screen number: every monitor of ":0" shares the
// bells, whether a host calls it ":0" or ":0.1".
QString displayKey()
{
    QString display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    const int colon = display.lastIndexOf(QLatin1Char(':'));
    const int dot = display.indexOf(QLatin1Char('.'), colon + 1);
    if (colon >= 0 && dot > colon)
        display.truncate(dot);
    QString key;
    for (QChar ch : display)
        key += (ch.isLetterOrNumber() && ch.unicode() < 128) || ch == QLatin1Char(':') || ch == QLatin1Char('.') ||
                       ch == QLatin1Char('-')
                   ? ch
                   : QLatin1Char('_');
    return key;
}

QString bellsLockPath()
{
    const QString name = QStringLiteral("shipclock-bells-%1.lock").arg(displayKey());
    const QString runtimeDir = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir())
        return QDir(runtimeDir).filePath(name);
    return QStringLiteral("/tmp/shipclock-%1-%2").arg(::getuid()).arg(name);
}
}  // namespace

bool takeBellsOfDisplay()
{
    static int lockFd = -1;  // kept open for the life of the process
    if (lockFd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(bellsLockPath());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;  // no way to agree with the others: strike, as a lone clock would
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return !taken;
    }
    // The kernel drops the lock with the descriptor, however the process ends.
    lockFd = fd;
    return true;
}

void DisplayBellsPlayer::play(const QString& path)
{
    if (!takeBellsOfDisplay()) {
        silent_.play(path);
        return;
    }
    if (!player_)
        player_ = make_();
    player_->play(path);
}

}  // namespace rt
