// The real program as a module of a screen-saver host, under Xvfb: the test
// plays the host, making the window itself with xcb and handing its id over
// as the host would. The clock must appear inside that window and nowhere
// else, end on SIGTERM and with the window, refuse ids it cannot use, and,
// when two copies share a display, only one of them may ring. A window
// smaller than its monitor is a preview: the clock in miniature, silent.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>

#include "packaging/bell_moment.h"
#include "support/dial_check.h"
#include "support/process_report.h"
#include "support/xsession.h"

using testing_support::XSession;
using testing_support::differenceFromMiniature;
using testing_support::misplacedDial;
using testing_support::waitUntil;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
// A colour nothing of the clock is painted in: what still shows it inside
// the window was not drawn over.
constexpr uint32_t kHostPixel = 0xFF00FF;

// A plain window of the "host", on a connection of the test's own.
class HostWindow {
public:
    HostWindow(const XSession& x, int left, int top, int width, int height)
        : rect_(left, top, width, height)
    {
        connection_ = xcb_connect(x.display().toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot reach the test's X server");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        id_ = xcb_generate_id(connection_);
        // Override-redirect: placed exactly where asked, whatever a window
        // manager would do with it.
        const uint32_t values[] = {kHostPixel, 1};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id_, screen->root, int16_t(left), int16_t(top),
                          uint16_t(width), uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, id_);
        xcb_flush(connection_);
        waitUntil([&] {
            auto* a = xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, id_), nullptr);
            const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(a);
            return viewable;
        });
    }
    ~HostWindow()
    {
        destroy();
        xcb_disconnect(connection_);
    }

    void destroy()
    {
        if (!destroyed_) {
            xcb_destroy_window(connection_, id_);
            xcb_flush(connection_);
            destroyed_ = true;
        }
    }

    // As a host resizes its window: ConfigureNotify to whoever watches it.
    void resize(int width, int height)
    {
        const uint32_t size[] = {uint32_t(width), uint32_t(height)};
        xcb_configure_window(connection_, id_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_flush(connection_);
        rect_.setSize(QSize(width, height));
    }

    uint32_t id() const { return id_; }
    QString hex() const { return QStringLiteral("0x%1").arg(id_, 0, 16); }
    QString decimal() const { return QString::number(id_); }
    const QRect& rect() const { return rect_; }

private:
    xcb_connection_t* connection_ = nullptr;
    uint32_t id_ = 0;
    QRect rect_;
    bool destroyed_ = false;
};

double hostColourShare(const QImage& image)
{
    qint64 host = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            host += (image.pixel(x, y) & 0xFFFFFF) == kHostPixel;
    return double(host) / (double(image.width()) * image.height());
}

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Waits until the clock has covered the host's window, and returns what
// the window shows.
QImage waitForClockIn(const XSession& x, const HostWindow& w)
{
    QImage inside;
    waitUntil(
        [&] {
            inside = x.screenshot().copy(w.rect());
            return !inside.isNull() && hostColourShare(inside) < 0.001 && distinctColours(inside) > 50;
        },
        20000, 200);
    return inside;
}

// Sends SIGTERM and says how long the program took to end, or -1.
qint64 terminateAndTime(QProcess& p)
{
    QElapsedTimer t;
    t.start();
    ::kill(pid_t(p.processId()), SIGTERM);
    if (!p.waitForFinished(10000))
        return -1;
    return t.elapsed();
}

QProcessEnvironment withVariable(const QString& name, const QString& value)
{
    QProcessEnvironment env;
    env.insert(name, value);
    return env;
}

}  // namespace

// Every way a host names its window gets the clock drawn inside it and
// nowhere else, and SIGTERM ends it promptly and cleanly.
TEST(HostMode, DrawsTheClockIntoTheWindowItIsGivenAndEndsOnSigterm)
{
    XSession x(1024, 768, false);
    const QImage before = x.screenshot();

    struct Case {
        const char* name;
        std::function<QStringList(const HostWindow&)> args;
        std::function<QProcessEnvironment(const HostWindow&)> env;
    };
    const HostWindow decoy(x, 900, 700, 50, 40);
    const std::vector<Case> cases = {
        {"hexadecimal id", [](const HostWindow& w) { return QStringList{QStringLiteral("--window-id"), w.hex()}; },
         [](const HostWindow&) { return QProcessEnvironment(); }},
        {"decimal id", [](const HostWindow& w) { return QStringList{QStringLiteral("--window-id"), w.decimal()}; },
         [](const HostWindow&) { return QProcessEnvironment(); }},
        {"XSCREENSAVER_WINDOW with --root", [](const HostWindow&) { return QStringList{QStringLiteral("--root")}; },
         [](const HostWindow& w) { return withVariable(QStringLiteral("XSCREENSAVER_WINDOW"), w.hex()); }},
        {"a Wayland desktop beside the X display",
         [](const HostWindow& w) { return QStringList{QStringLiteral("--window-id"), w.hex()}; },
         [](const HostWindow&) {
             QProcessEnvironment env = withVariable(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
             env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
             return env;
         }},
        {"--window-id wins over --root",
         [](const HostWindow& w) { return QStringList{QStringLiteral("--root"), QStringLiteral("--window-id"), w.hex()}; },
         [&decoy](const HostWindow&) { return withVariable(QStringLiteral("XSCREENSAVER_WINDOW"), decoy.hex()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostWindow w(x, 100, 80, 640, 480);
        QProcess& clock = x.launch(kProgram, c.args(w), c.env(w));
        const QImage inside = waitForClockIn(x, w);
        EXPECT_LT(hostColourShare(inside), 0.001) << testing_support::describe(clock);
        EXPECT_GT(distinctColours(inside), 50);
        // Outside the window the screen is as it was: no window of its own.
        const QImage now = x.screenshot();
        EXPECT_EQ(now.pixel(20, 20), before.pixel(20, 20));
        EXPECT_EQ(now.pixel(1000, 300), before.pixel(1000, 300));
        EXPECT_DOUBLE_EQ(hostColourShare(now.copy(decoy.rect())), 1.0);

        const qint64 ms = terminateAndTime(clock);
        EXPECT_GE(ms, 0) << "still running after SIGTERM";
        EXPECT_LT(ms, 1000);
        EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(clock.exitCode(), 0) << testing_support::describe(clock);
    }
}

// What the clock shows full screen on a monitor of this size, its clock
// started at `moment`.
QImage fullScreenFrame(const QSize& size, const QString& moment)
{
    XSession screen(size.width(), size.height(), false);
    QProcess& clock = screen.launchAt(moment, kProgram);
    QImage frame;
    waitUntil([&] { return misplacedDial(frame = screen.screenshot(), QRect(QPoint(0, 0), size)).empty(); }, 30000, 300);
    EXPECT_TRUE(misplacedDial(frame, QRect(QPoint(0, 0), size)).empty()) << testing_support::describe(clock);
    return frame;
}

// A host's settings preview, smaller than its monitor: the full-screen
// clock of a screen of the window's shape as high as the monitor, in
// miniature. Resized by the host, it is laid out again and leaves nothing
// unpainted. It never rings.
TEST(HostMode, APreviewIsTheFullScreenClockInMiniatureAndSilent)
{
    const QString moment = QStringLiteral("2026-07-26 10:08:37");
    // 320 x 216 on 1280 x 800: laid out for 1185 x 800, shown at 0.27;
    // then 800 x 498: 1285 x 800 at 0.6225.
    const QImage small = fullScreenFrame(QSize(1185, 800), moment);
    const QImage large = fullScreenFrame(QSize(1285, 800), moment);

    bells_test::PulseServer pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    XSession x(1280, 800, false);
    HostWindow w(x, 100, 100, 320, 216);
    packaging_test::StreamCounter streams;
    ASSERT_TRUE(streams.start(pulse));
    bells_test::Recording recording;
    ASSERT_TRUE(recording.start(pulse));
    const QDateTime strikeAt = QDateTime::currentDateTime().addSecs(10);
    QProcess& clock = x.launch(kProgram, {QStringLiteral("--window-id"), w.hex()}, packaging_test::bellAt(strikeAt, pulse));

    QImage inside;
    EXPECT_TRUE(waitUntil([&] { return differenceFromMiniature(inside = waitForClockIn(x, w), small) < 8; }, 20000, 300))
        << differenceFromMiniature(inside, small) << testing_support::describe(clock);
    EXPECT_LT(hostColourShare(inside), 0.001);

    w.resize(800, 498);
    EXPECT_TRUE(waitUntil([&] { return differenceFromMiniature(inside = waitForClockIn(x, w), large) < 8; }, 20000, 300))
        << differenceFromMiniature(inside, large);
    EXPECT_LT(hostColourShare(inside), 0.001) << "part of the resized window is left unpainted";

    waitUntil([&] { recording.samples(); return QDateTime::currentDateTime() > strikeAt.addSecs(4); }, 30000);
    EXPECT_EQ(clock.state(), QProcess::Running) << testing_support::describe(clock);
    EXPECT_LT(packaging_test::peak(recording.stop()), 0.01) << "a preview rang a bell";
    EXPECT_EQ(streams.newStreams(), 0);
}

// The host, not the clock, answers the user; and when the user comes back
// it destroys its window, and the clock goes with it.
TEST(HostMode, TakesNoInputAndEndsWhenTheWindowIsDestroyed)
{
    XSession x(800, 600, false);
    HostWindow w(x, 50, 50, 400, 300);
    QProcess& clock = x.launch(kProgram, {QStringLiteral("--window-id"), w.hex()});
    waitForClockIn(x, w);
    ASSERT_EQ(clock.state(), QProcess::Running) << testing_support::describe(clock);
    // Clicks and keys are the host's business: the clock takes none of them.
    x.xdotool({QStringLiteral("mousemove"), QStringLiteral("250"), QStringLiteral("200"), QStringLiteral("click"),
               QStringLiteral("1")});
    x.xdotool({QStringLiteral("key"), QStringLiteral("space"), QStringLiteral("Escape"), QStringLiteral("a")});
    EXPECT_FALSE(clock.waitForFinished(1000)) << "a click or a key ended the hosted clock";
    w.destroy();
    ASSERT_TRUE(clock.waitForFinished(5000)) << "still running after its window was destroyed";
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0) << testing_support::describe(clock);
}

// An id that cannot be read, or a window that does not exist, is refused
// with a message that says so; the program never falls back to a window of
// its own.
TEST(HostMode, RefusesWindowIdsItCannotUse)
{
    XSession x(640, 480, false);
    struct Case {
        QStringList args;
        const char* xscreensaverWindow;
        const char* said;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("--window-id"), QStringLiteral("zz")}, nullptr, "cannot read the window id"},
        {{QStringLiteral("--window-id"), QStringLiteral("12abc")}, nullptr, "cannot read the window id"},
        {{QStringLiteral("--window-id"), QStringLiteral("0x")}, nullptr, "cannot read the window id"},
        {{QStringLiteral("--window-id"), QStringLiteral("0")}, nullptr, "cannot read the window id"},
        {{QStringLiteral("--window-id")}, nullptr, "needs a window id"},
        {{QStringLiteral("--window-id"), QStringLiteral("0x3ffff01")}, nullptr, "there is no window 0x3ffff01"},
        {{QStringLiteral("--window-id"), QStringLiteral("67108609")}, nullptr, "there is no window 0x3ffff01"},
        {{QStringLiteral("--root")}, "nonsense", "cannot read the window id \"nonsense\" in XSCREENSAVER_WINDOW"},
        {{QStringLiteral("--root")}, "0x3ffff01", "there is no window 0x3ffff01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        QProcessEnvironment env;
        if (c.xscreensaverWindow)
            env.insert(QStringLiteral("XSCREENSAVER_WINDOW"), QString::fromLatin1(c.xscreensaverWindow));
        QProcess& clock = x.launch(kProgram, c.args, env);
        ASSERT_TRUE(clock.waitForFinished(15000));
        EXPECT_NE(clock.exitCode(), 0);
        const QString said = QString::fromLocal8Bit(clock.readAll());
        EXPECT_TRUE(said.contains(QLatin1String(c.said))) << said.toStdString();
    }
}

// Without arguments the program is the plain clock, whatever the
// environment says about a host, and SIGTERM ends it cleanly too.
TEST(HostMode, WithoutArgumentsTheEnvironmentChangesNothing)
{
    XSession x(800, 600, false);
    HostWindow w(x, 10, 10, 200, 150);
    QProcess& clock = x.launch(kProgram, {}, withVariable(QStringLiteral("XSCREENSAVER_WINDOW"), w.hex()));
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << testing_support::describe(clock);
    const QImage screen = x.waitForSettledScreen();
    // Its own window covers the whole screen, the host's window included.
    EXPECT_LT(hostColourShare(screen), 0.001);
    const qint64 ms = terminateAndTime(clock);
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 1000);
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0);
}

// A host starts one copy per monitor, all on one display, each in a window
// covering its monitor: at the half hour one bell sounds, not one per
// monitor.
TEST(HostMode, OnlyOneCopyOnADisplayRings)
{
    bells_test::PulseServer pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    ASSERT_FALSE(packaging_test::fakeTimeLibrary().isEmpty()) << "libfaketime is not installed";
    XSession x(std::vector<QSize>{{1024, 768}, {800, 600}}, false);
    HostWindow left(x, 0, 0, 1024, 768);
    HostWindow right(x, 1024, 0, 800, 600);
    QTemporaryDir runtimeDir;
    packaging_test::StreamCounter streams;
    ASSERT_TRUE(streams.start(pulse));
    bells_test::Recording recording;
    ASSERT_TRUE(recording.start(pulse));

    // Far enough ahead for two copies to come up on a busy machine; a copy
    // that comes up after the point never strikes it, so that is said.
    const QDateTime strikeAt = QDateTime::currentDateTime().addSecs(15);
    QProcessEnvironment env = packaging_test::bellAt(strikeAt, pulse);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    QProcess& a = x.launch(kProgram, {QStringLiteral("--window-id"), left.hex()}, env);
    QProcess& b = x.launch(kProgram, {QStringLiteral("--window-id"), right.hex()}, env);
    waitForClockIn(x, left);
    waitForClockIn(x, right);
    ASSERT_LT(QDateTime::currentDateTime(), strikeAt) << "the copies came up after the half hour";
    ASSERT_EQ(a.state(), QProcess::Running) << testing_support::describe(a);
    ASSERT_EQ(b.state(), QProcess::Running) << testing_support::describe(b);

    // Reading the recording as it comes keeps parec from stalling on a full pipe.
    waitUntil([&] { recording.samples(); return QDateTime::currentDateTime() > strikeAt.addSecs(4); }, 30000);
    const double heard = packaging_test::peak(recording.stop());
    EXPECT_GT(heard, 0.05) << "no bell at the half hour";
    EXPECT_EQ(streams.newStreams(), 1) << "one bell, not one per copy";
}

// The copy that rings crashes: its lock goes with it, and one of the
// survivors, only one, rings the next bell.
TEST(HostMode, WhenTheRingingCopyCrashesOneSurvivorRings)
{
    bells_test::PulseServer pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    XSession x(std::vector<QSize>{{300, 300}, {300, 300}, {300, 300}}, false);
    HostWindow first(x, 0, 0, 300, 300), second(x, 300, 0, 300, 300), third(x, 600, 0, 300, 300);
    QTemporaryDir runtimeDir;
    const QDateTime strikeAt = QDateTime::currentDateTime().addSecs(10);
    QProcessEnvironment env = packaging_test::bellAt(strikeAt, pulse);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());

    // The first copy is up, and holds the bells, before the others start.
    QProcess& ringer = x.launch(kProgram, {QStringLiteral("--window-id"), first.hex()}, env);
    waitForClockIn(x, first);
    QProcess& b = x.launch(kProgram, {QStringLiteral("--window-id"), second.hex()}, env);
    QProcess& c = x.launch(kProgram, {QStringLiteral("--window-id"), third.hex()}, env);
    waitForClockIn(x, second);
    waitForClockIn(x, third);
    ::kill(pid_t(ringer.processId()), SIGKILL);
    ASSERT_TRUE(ringer.waitForFinished(5000));

    packaging_test::StreamCounter streams;
    ASSERT_TRUE(streams.start(pulse));
    bells_test::Recording recording;
    ASSERT_TRUE(recording.start(pulse));
    ASSERT_LT(QDateTime::currentDateTime(), strikeAt) << "too slow to start: the half hour went by";
    waitUntil([&] { recording.samples(); return QDateTime::currentDateTime() > strikeAt.addSecs(4); }, 30000);
    EXPECT_GT(packaging_test::peak(recording.stop()), 0.05) << "no bell at the half hour";
    EXPECT_EQ(streams.newStreams(), 1) << "one bell, from one survivor";
    EXPECT_EQ(b.state(), QProcess::Running);
    EXPECT_EQ(c.state(), QProcess::Running);
}
