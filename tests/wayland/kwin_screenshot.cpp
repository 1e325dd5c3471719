// KWin's screen in its device pixels, written as a PNG to the file named by
// the one argument: through KWin's screenshot service on the session bus
// (open to any client where KWin runs with
// KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1), as grim does for sway. Run as
// the user whose bus it is; exit 1 with why on standard error where no
// screenshot could be had.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QImage>

#include <cstdio>
#include <unistd.h>

namespace {

int fail(const QString& why)
{
    std::fprintf(stderr, "kwin_screenshot: %s\n", qPrintable(why));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return fail(QStringLiteral("usage: kwin_screenshot FILE.png"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return fail(QStringLiteral("no session bus: ") + bus.lastError().message());
    int ends[2];
    if (::pipe(ends) != 0)
        return fail(QStringLiteral("no pipe"));
    QDBusReply<QVariantMap> reply;
    {
        // The call keeps a copy of the pipe's end until it goes: then only
        // KWin's is open, and its closing ends the pixels.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
            QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureActiveScreen"));
        call << QVariantMap{{QStringLiteral("native-resolution"), true}}
             << QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]));
        ::close(ends[1]);
        reply = bus.call(call, QDBus::Block, 20000);
    }
    if (!reply.isValid())
        return fail(reply.error().name() + QLatin1Char(' ') + reply.error().message());
    // KWin writes the pixels after its answer, then closes its end.
    QByteArray data;
    char chunk[65536];
    for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;)
        data.append(chunk, qsizetype(n));
    ::close(ends[0]);
    const QVariantMap m = reply.value();
    const int width = m.value(QStringLiteral("width")).toInt(), height = m.value(QStringLiteral("height")).toInt();
    const int stride = m.value(QStringLiteral("stride")).toInt();
    const auto format = QImage::Format(m.value(QStringLiteral("format")).toInt());
    if (width <= 0 || height <= 0 || stride < width || data.size() < qsizetype(stride) * height)
        return fail(QStringLiteral("%1 bytes for %2x%3").arg(data.size()).arg(width).arg(height));
    const QImage image(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format);
    if (!image.save(QString::fromLocal8Bit(argv[1])))
        return fail(QStringLiteral("cannot write ") + QString::fromLocal8Bit(argv[1]));
    return 0;
}
