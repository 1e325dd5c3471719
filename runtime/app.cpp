/*
 * Runs forms in Qt's event loop, sets font fallbacks, turns SIGTERM into an ordinary event and
 * parses window ids. The signal's path is a socket pair: the handler writes a byte to end 0, and a
 * notifier on end 1 wakes the event loop, which calls the callback. The pair is process-wide and
 * made once, by whichever of catchTermination and endOnTermination runs first.
 */
#include "runtime/app.h"

#include <QApplication>
#include <QFont>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "runtime/form.h"

namespace rt {

namespace {
// Room for a whole second's repaint of a 4K screen in the X connection's
// send buffer (the kernel caps it at net.core.wmem_max).
constexpr int kDisplaySendBufferBytes = 4 << 20;

void enlargeDisplaySendBuffer(QApplication& app)
{
    // Null when Qt isn't running on X11; there is then no X connection to enlarge.
    if (auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>()) {
        const int fd = xcb_get_file_descriptor(x11->connection());
        const int bytes = kDisplaySendBufferBytes;
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    }
}
}  // namespace

int runForms(QApplication& app, const std::function<bool()>& showForms)
{
    enlargeDisplaySendBuffer(app);
    if (!showForms())
        return 0;
    return app.exec();
}

int runForm(QApplication& app, Form& form)
{
    return runForms(app, [&form] {
        form.run();
        return !form.ended();
    });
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
    // The signal may land between a failed call and its errno check, so write must not leave its
    // own value there.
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
    // Non-blocking on both ends: the handler can't stall on a full buffer, and the draining read
    // returns once the socket is empty.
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
    // Needs the QApplication to exist, as qApp owns the notifier. A byte written earlier is still
    // waiting in the socket and fires it once the loop runs.
    auto* notifier = new QSocketNotifier(terminationPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, ended = std::move(ended)] {
        char buffer[16];
        while (::read(terminationPipe[1], buffer, sizeof buffer) > 0) {
        }
        // Disabled before the call, so further signals don't run the callback again.
        notifier->setEnabled(false);
        ended();
    });
}

// ---- Window ids ----

std::optional<uint32_t> parseWindowId(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    qulonglong value = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toULongLong(&ok, 16);
    else if (!t.isEmpty() && t.at(0).isDigit())
        value = t.toULongLong(&ok, 10);
    // "0x1A" gives 26 and "010" gives 10, not octal; "0x" alone fails to parse, and 4294967296 is
    // one past the largest id accepted.
    if (!ok || value == 0 || value > 0xFFFFFFFFull)
        return std::nullopt;
    return uint32_t(value);
}

}  // namespace rt
