// The clock in windows of its own on real Wayland compositors, run headless
// by an ordinary user under the Russian locale with no X server, and its
// clock stood still by libfaketime:
// - sway (layer shell): the clock covers the output above sway's bar, pixel
//   for pixel the frame the X path shows at the same moment; swayidle's
//   timeout does not fire while it shows and does once it has gone; a key
//   that types no character leaves it, one that types a character by the
//   keymap the compositor was given ends it, as a click on bare window
//   does and a click on a picture does not.
// - sway at `scale 2`: the dial drawn from the 2x pictures, not a 1x frame
//   made larger; an output added is covered, one taken away is let go;
//   sway killed, the clock ends with exit 1 and says so.
// - KWin (layer shell): an overlay at the output's size, an inhibitor on it;
//   at scale 1.5, buffers of 1.5 times the output's logical size shown
//   through a viewport of that size, the dial drawn from the 2x pictures.
// - mutter (no layer shell): a window full screen on its monitor, at the
//   monitor's size, its buffers shown.
// - weston's full-screen shell (neither): one line that says so, exit 2.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <vector>
#include <linux/input-event-codes.h>

#include "support/clock_face_check.h"
#include "support/command.h"
#include "support/dial_check.h"
#include "support/process_output.h"
#include "support/process_report.h"
#include "support/user_session.h"
#include "support/wait.h"
#include "support/wayland_compositors.h"
#include "support/xsession.h"

using namespace testing_support;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
constexpr int kWidth = 1024, kHeight = 768;
// A moment that stands still (libfaketime's form without '@'), so that two
// frames of it can be compared pixel for pixel.
const QString kMoment = QStringLiteral("2026-12-12 03:00:00");

QStringList frozen()
{
    return {QStringLiteral("LD_PRELOAD=") + testing_support::fakeTimeLibrary(), QStringLiteral("FAKETIME=") + kMoment,
            QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC=1")};
}

const QStringList kNative = {QStringLiteral("--platform"), QStringLiteral("wayland")};

// sway's configuration: the given output lines, and a bar along the top
// for the clock to cover.
QString withBar(const QString& output)
{
    return output + QStringLiteral("\nbar {\n  position top\n  status_command echo bar\n}\n");
}

// The hour marks a screenshot does not show as `mark` at `scale` times
// their places on a screen of `screen` (kWidth x kHeight by default).
std::string misplacedMarks(const QImage& shot, const QImage& mark, int scale, QSize screen = QSize(kWidth, kHeight))
{
    std::string misplaced;
    for (const testing_support::DialPicture& p : testing_support::dialPictures(screen))
        if (p.name != "ImgCenter" && testing_support::shownShare(shot, mark, scale * p.at) < testing_support::kMatchShare)
            misplaced += p.name + " ";
    return misplaced;
}

// A screenshot once every hour mark shows as `mark` at its place in it.
QImage waitForDial(UserSession& s, const QImage& mark, int scale, std::string& misplaced)
{
    QImage shot;
    waitUntil(
        [&] {
            shot = swayScreenshot(s);
            misplaced = shot.isNull() ? std::string("no screenshot") : misplacedMarks(shot, mark, scale);
            return misplaced.empty();
        },
        40000, 300);
    return shot;
}

const QImage& hourMark()
{
    static const QImage mark = testing_support::picture("hourmark.gif");
    return mark;
}

// KWin with no locker, its screenshots open to any client of the session's
// bus.
Compositor startUnlockedKWin(UserSession& s, const QStringList& extra = {})
{
    return startKWin(s, QSize(kWidth, kHeight), QStringList{QStringLiteral("--no-lockscreen")} + extra,
                     {QStringLiteral("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1")});
}

// KWin's screen in its device pixels (kwin_screenshot.cpp); null where it
// cannot be had, and why in `why`.
QImage grabKWin(UserSession& s, QString& why)
{
    const QString shot = s.runtime() + QStringLiteral("/kwin-shot.png");
    QFile::remove(shot);
    if (!s.run(QStringLiteral(KWIN_SCREENSHOT), {shot}, {s.sessionBus()})) {
        why = QStringLiteral("kwin_screenshot failed");
        return {};
    }
    return QImage(shot).convertToFormat(QImage::Format_RGB32);
}

// The lines the virtual pointer and keyboard take (virtual_input.cpp).
class Input {
public:
    Input(UserSession& s, const char* layout)
        : p_(s.start(QStringLiteral(VIRTUAL_INPUT), {QLatin1String(layout)}, kOnSway)), said_(p_)
    {
        ready_ = said_.waitFor("ready", 20000);
    }
    bool ready() const { return ready_; }
    bool send(const QString& line)
    {
        said_.clear();
        p_.write(line.toLatin1() + '\n');
        return said_.waitFor("done", 10000);
    }
    bool click(QPoint at) { return send(QStringLiteral("click %1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(kWidth).arg(kHeight)); }
    bool key(int code) { return send(QStringLiteral("key %1").arg(code)); }

private:
    QProcess& p_;
    ProcessOutput said_;
    bool ready_ = false;
};

// The clock in its own windows on the session's compositor at `display`,
// printing libwayland's log of its conversation with it: where the
// compositor offers no screenshot, that log shows what the clock asked for
// and was given.
QProcess& startWithWaylandLog(UserSession& s, const QString& display, const QStringList& more = {})
{
    return s.start(s.program(), kNative,
                   QStringList{s.sessionBus(), QStringLiteral("WAYLAND_DISPLAY=") + display,
                               QStringLiteral("WAYLAND_DEBUG=client")} +
                       more);
}

bool stillRunsAfterASecond(QProcess& clock)
{
    return !clock.waitForFinished(1000) && clock.state() == QProcess::Running;
}

}  // namespace

TEST(OwnWaylandWindow, OnSwayItCoversTheOutputAsOnXHoldsIdlenessOffAndEndsByTheRules)
{
    if (!installed("sway") || !installed("grim") || !installed("swayidle") || !installed("Xvfb"))
        GTEST_SKIP() << "sway, grim, swayidle or Xvfb is not installed";
    ASSERT_FALSE(testing_support::fakeTimeLibrary().isEmpty()) << "libfaketime is not installed";
    UserSession s(kProgram);
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();

    // The X path's frame of the same moment, the reference.
    QImage xFrame;
    {
        testing_support::XSession x(kWidth, kHeight);
        QProcessEnvironment env;
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
        for (const QString& v : frozen())
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        QProcess& clock = x.launch(kProgram, {QStringLiteral("--platform"), QStringLiteral("x11")}, env);
        ASSERT_TRUE(waitUntil(
            [&] {
                xFrame = x.screenshot();
                return !xFrame.isNull() && testing_support::misplacedDial(xFrame, QRect(0, 0, kWidth, kHeight)).empty();
            },
            40000, 300))
            << testing_support::describe(clock);
    }

    const Compositor sway = startSway(s, withBar(QStringLiteral("output HEADLESS-1 resolution %1x%2").arg(kWidth).arg(kHeight)));
    ASSERT_TRUE(sway.why.empty()) << sway.why;
    const QString idleMark = s.runtime() + QStringLiteral("/idle");
    constexpr int kIdleSeconds = 3;
    s.start(QStringLiteral("swayidle"), {QStringLiteral("-w"), QStringLiteral("timeout"), QString::number(kIdleSeconds),
                                         QStringLiteral("touch ") + idleMark, QStringLiteral("resume"),
                                         QStringLiteral("rm -f ") + idleMark},
            kOnSway);
    // swayidle is at work once its timeout has fired over the bare desktop.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(idleMark); }, 20000)) << "swayidle's timeout never fired";

    QProcess& clock = s.start(s.program(), kNative, kOnSway + frozen());
    std::string misplaced;
    const QImage shot = waitForDial(s, hourMark(), 1, misplaced);
    ASSERT_TRUE(misplaced.empty()) << misplaced << testing_support::describe(clock);
    ASSERT_EQ(shot.size(), xFrame.size());
    // Pixel for pixel the X path's frame: the bar along the top is covered,
    // and the captions and pictures are painted alike. (Before any pointer
    // is made: sway draws its cursor into the screenshot.)
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (shot.pixel(x, y) != xFrame.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();

    // Held off while it shows: input that would wake swayidle and start its
    // timeout again (Shift, and a click on the ship at twelve, a picture, not
    // bare window), and the timeout passes thrice without firing.
    QFile::remove(idleMark);
    Input input(s, "ru");
    ASSERT_TRUE(input.ready()) << "no virtual pointer or keyboard on sway";
    ASSERT_TRUE(input.key(KEY_LEFTSHIFT));
    ASSERT_TRUE(input.click(QPoint(kWidth / 2, 60)));
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 3 * kIdleSeconds * 1000) {
        ASSERT_FALSE(QFile::exists(idleMark)) << "swayidle's timeout fired over the clock";
        QThread::msleep(200);
    }
    EXPECT_TRUE(stillRunsAfterASecond(clock)) << "a click on a picture or Shift ended it";

    // KEY_F types Cyrillic a in the Russian layout: a character.
    ASSERT_TRUE(input.key(KEY_F));
    ASSERT_TRUE(clock.waitForFinished(10000)) << "a character key did not end it";
    EXPECT_EQ(clock.exitCode(), 0) << testing_support::describe(clock);
    // The same input now starts swayidle's timeout again, and it fires.
    ASSERT_TRUE(input.key(KEY_LEFTSHIFT));
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(idleMark); }, 20000)) << "idleness still held off after the clock";

    // A click on bare window area ends it.
    QProcess& again = s.start(s.program(), kNative, kOnSway + frozen());
    waitForDial(s, hourMark(), 1, misplaced);
    ASSERT_TRUE(misplaced.empty()) << misplaced << testing_support::describe(again);
    ASSERT_TRUE(waitUntil([&] { return input.click(QPoint(kWidth - 40, kHeight / 2 - 80)) && again.waitForFinished(500); }, 10000))
        << "a click on bare window did not end it";
    EXPECT_EQ(again.exitCode(), 0) << testing_support::describe(again);
}

// sway's command, on the session's sway.
bool swaymsg(UserSession& s, const QStringList& command)
{
    const QStringList sockets = QDir(s.runtime()).entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
    return !sockets.isEmpty() &&
           s.run(QStringLiteral("swaymsg"), command,
                 kOnSway + QStringList{QStringLiteral("SWAYSOCK=") + s.runtime() + QLatin1Char('/') + sockets.first()});
}

TEST(OwnWaylandWindow, AtScaleTwoTheDialIsTheTwiceArtOutputsAreFollowedAndSwayGoneEndsIt)
{
    if (!installed("sway") || !installed("grim"))
        GTEST_SKIP() << "sway or grim is not installed";
    ASSERT_FALSE(testing_support::fakeTimeLibrary().isEmpty()) << "libfaketime is not installed";
    UserSession s(kProgram);
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();
    const Compositor sway =
        startSway(s, withBar(QStringLiteral("output HEADLESS-1 resolution %1x%2 scale 2").arg(2 * kWidth).arg(2 * kHeight)));
    ASSERT_TRUE(sway.why.empty()) << sway.why;
    QProcess& clock = s.start(s.program(), kNative, kOnSway + frozen());
    // Each hour mark is the 2x picture's own pixels at twice its place; the
    // 1x picture made twice as large, as a scaled 1x frame would show it,
    // is not.
    const QImage twice = testing_support::picture("hourmark@2x.gif");
    ASSERT_FALSE(twice.isNull());
    std::string misplaced;
    const QImage shot = waitForDial(s, twice, 2, misplaced);
    ASSERT_TRUE(misplaced.empty()) << misplaced << testing_support::describe(clock);
    ASSERT_EQ(shot.size(), QSize(2 * kWidth, 2 * kHeight));
    const QImage doubled = hourMark().scaled(twice.size());
    QImage blank(shot.size(), QImage::Format_RGB32);
    blank.fill(Qt::black);
    EXPECT_EQ(misplacedMarks(shot, doubled, 2), misplacedMarks(blank, doubled, 2))
        << "the 1x picture made larger shows where the 2x one should";

    // An output added is covered too, at its own size and scale; taken
    // away, the clock goes on on the first.
    ASSERT_TRUE(swaymsg(s, {QStringLiteral("create_output")}));
    const QSize added(1920, 1080);  // a headless output's own mode
    EXPECT_TRUE(waitUntil([&] { return misplacedMarks(swayScreenshot(s, QStringLiteral("HEADLESS-2")), hourMark(), 1, added).empty(); },
                          40000, 300))
        << "the added output shows no clock" << testing_support::describe(clock);
    ASSERT_TRUE(swaymsg(s, {QStringLiteral("output"), QStringLiteral("HEADLESS-2"), QStringLiteral("disable")}));
    EXPECT_TRUE(stillRunsAfterASecond(clock)) << testing_support::describe(clock);
    EXPECT_EQ(misplacedMarks(swayScreenshot(s, QStringLiteral("HEADLESS-1")), twice, 2), "");

    // sway itself, not the command that runs it as the user.
    qint64 swayItself = 0;
    const std::vector<qint64> inSession = UserSession::processesIn(s.runtime());
    for (qint64 pid : UserSession::processesOf(QStringLiteral("/usr/bin/sway")))
        if (std::find(inSession.begin(), inSession.end(), pid) != inSession.end())
            swayItself = pid;
    ASSERT_NE(swayItself, 0) << "sway's process not found";
    ::kill(pid_t(swayItself), SIGKILL);
    ASSERT_TRUE(clock.waitForFinished(10000)) << "the clock outlived the compositor";
    EXPECT_EQ(clock.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(clock.readAll()).trimmed();
    EXPECT_TRUE(said.contains(QLatin1String("wayland-1 has gone")) && !said.contains(QLatin1Char('\n')))
        << said.toStdString();
}

TEST(OwnWaylandWindow, OnMutterAWindowFullScreenOnItsMonitor)
{
    if (!installed("mutter"))
        GTEST_SKIP() << "mutter is not installed";
    UserSession s(kProgram);
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();
    const Compositor mutter = startMutter(s, QSize(kWidth, kHeight));
    ASSERT_TRUE(mutter.why.empty()) << mutter.why;
    // mutter offers no screenshot to an ordinary client: the conversation
    // shows it.
    QProcess& clock = startWithWaylandLog(s, QStringLiteral("wayland-gnome"));
    ProcessOutput log(clock);
    EXPECT_TRUE(log.waitFor("xdg_toplevel@")) << "no xdg-shell window";
    EXPECT_TRUE(log.waitFor(".set_fullscreen(wl_output@")) << "not full screen on its monitor";
    // The configure of the full-screen state at the monitor's size, then a
    // buffer of that size attached and committed.
    const QByteArray size = QStringLiteral(".configure(%1, %2, array[").arg(kWidth).arg(kHeight).toLatin1();
    EXPECT_TRUE(log.waitFor(size)) << log.tail();
    const QByteArray buffer = QStringLiteral("create_buffer(new id wl_buffer@").toLatin1();
    EXPECT_TRUE(log.waitFor(buffer) && log.waitFor(".attach(wl_buffer@") && log.waitFor(".commit()"))
        << log.tail();
    EXPECT_EQ(clock.state(), QProcess::Running) << log.tail();
}

// KWin offers the layer shell too: an overlay at the output's size, its
// buffer shown, an idle inhibitor on it.
TEST(OwnWaylandWindow, OnKWinALayerShellOverlay)
{
    if (!installed("kwin_wayland"))
        GTEST_SKIP() << "kwin_wayland is not installed (Debian package kwin-wayland)";
    UserSession s(kProgram);
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();
    const Compositor kwin = startUnlockedKWin(s);
    ASSERT_TRUE(kwin.why.empty()) << kwin.why;
    QProcess& clock = startWithWaylandLog(s, QStringLiteral("wayland-kwin"));
    ProcessOutput log(clock);
    EXPECT_TRUE(log.waitFor(".get_layer_surface(")) << "no layer surface";
    EXPECT_TRUE(log.waitFor(".create_inhibitor(")) << "no idle inhibitor";
    // The configure gives the output's size (serial, width, height).
    EXPECT_TRUE(log.waitFor(QStringLiteral(", %1, %2)").arg(kWidth).arg(kHeight).toLatin1())) << log.tail();
    EXPECT_TRUE(log.waitFor(".attach(wl_buffer@") && log.waitFor(".commit()")) << log.tail();
    EXPECT_EQ(clock.state(), QProcess::Running) << log.tail();
}

// A picture drawn at a fractional scale is resampled, by Qt's filter where
// the check's reference is made by QImage's: fewer of its pixels come out
// alike than of a picture drawn pixel for pixel (0.83 to 0.94 for the 2x
// hour mark made smaller; 0.78 to 0.82 for the 1x one made larger, against
// the same screen). Which of the two matches better is what tells them
// apart.
constexpr double kResampledShare = 0.8;

// The hour marks' share shown as `mark` at 1.5 times their places, each.
std::vector<double> sharesAtOneAndAHalf(const QImage& shot, const QImage& mark)
{
    std::vector<double> shares;
    for (const testing_support::DialPicture& p : testing_support::dialPictures(QSize(kWidth, kHeight)))
        if (p.name != "ImgCenter")
            shares.push_back(testing_support::shownShare(shot, mark, (QPointF(p.at) * 1.5).toPoint()));
    return shares;
}

// KWin 5.27 scales an output by 1.5 and tells each surface so: the buffers
// are made at 1.5 times the surface's size and shown through a viewport of
// the surface's size, nothing scaled after painting, and the dial is drawn
// from the 2x pictures made smaller, not from the 1x ones made larger.
TEST(OwnWaylandWindow, OnKWinAtOneAndAHalfTheBuffersAreAtThatScaleAndTheDialIsTheTwiceArt)
{
    if (!installed("kwin_wayland"))
        GTEST_SKIP() << "kwin_wayland is not installed (Debian package kwin-wayland)";
    ASSERT_FALSE(testing_support::fakeTimeLibrary().isEmpty()) << "libfaketime is not installed";
    UserSession s(kProgram);
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();
    const Compositor kwin = startUnlockedKWin(s, {QStringLiteral("--scale"), QStringLiteral("1.5")});
    ASSERT_TRUE(kwin.why.empty()) << kwin.why;
    QProcess& clock = startWithWaylandLog(s, QStringLiteral("wayland-kwin"), frozen());
    ProcessOutput log(clock);
    // The preferred scale in 120ths, the viewport at the logical size, a
    // buffer of 1.5 times it (width, height, stride, format).
    EXPECT_TRUE(log.waitFor(".preferred_scale(180)")) << log.tail();
    EXPECT_TRUE(log.waitFor(QStringLiteral(".set_destination(%1, %2)").arg(kWidth).arg(kHeight).toLatin1()))
        << log.tail();
    const int wide = kWidth * 3 / 2, high = kHeight * 3 / 2;
    EXPECT_TRUE(log.waitFor(QStringLiteral(", 0, %1, %2, %3, 1)").arg(wide).arg(high).arg(wide * 4).toLatin1()))
        << log.tail();
    EXPECT_FALSE(log.all().contains(".set_buffer_scale(")) << "a whole buffer scale beside the viewport";

    const QImage twice = testing_support::picture("hourmark@2x.gif");
    ASSERT_FALSE(twice.isNull());
    const QImage fromTwice = twice.scaled(twice.size() * 3 / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage fromOnce = hourMark().scaled(hourMark().size() * 3 / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage shot;
    QString why;
    std::vector<double> shares;
    waitUntil(
        [&] {
            shot = grabKWin(s, why);
            shares = shot.isNull() ? std::vector<double>() : sharesAtOneAndAHalf(shot, fromTwice);
            return !shares.empty() && *std::min_element(shares.begin(), shares.end()) >= kResampledShare;
        },
        40000, 500);
    ASSERT_EQ(shot.size(), QSize(wide, high)) << "no screenshot of KWin's screen: " << why.toStdString() << testing_support::describe(clock);
    const std::vector<double> once = sharesAtOneAndAHalf(shot, fromOnce);
    for (size_t i = 0; i < shares.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(shares[i], kResampledShare);
        EXPECT_GT(shares[i], once[i]) << "the 1x picture made larger matches better than the 2x one";
    }
    EXPECT_EQ(clock.state(), QProcess::Running) << log.tail();
}

// Where the clock's own windows cannot be had: one line that says why, and
// exit 2. weston's full-screen shell offers neither a layer shell nor
// xdg-shell; with no display at all, or X asked for where there is none,
// the line names what is missing.
TEST(OwnWaylandWindow, WithoutAWayToCoverTheOutputsItSaysWhyInOneLine)
{
    if (!installed("weston"))
        GTEST_SKIP() << "weston is not installed";
    QTemporaryDir runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    QProcessEnvironment westonEnv = QProcessEnvironment::systemEnvironment();
    westonEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess weston;
    weston.setProcessEnvironment(westonEnv);
    weston.setProcessChannelMode(QProcess::MergedChannels);
    weston.start(QStringLiteral("weston"), {QStringLiteral("--backend=headless-backend.so"),
                                            QStringLiteral("--shell=fullscreen-shell.so"),
                                            QStringLiteral("--socket=wl-full"), QStringLiteral("--width=640"),
                                            QStringLiteral("--height=480")});
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(runtime.filePath(QStringLiteral("wl-full"))); }, 20000))
        << testing_support::describe(weston);
    struct Case {
        QStringList args;
        const char* wayland;
        const char* said;
    };
    const std::vector<Case> cases = {
        {kNative, "wl-full", "the Wayland display wl-full offers neither a layer shell nor full-screen windows"},
        {kNative, "no-such-socket", "cannot reach the Wayland display no-such-socket"},
        {{QStringLiteral("--platform"), QStringLiteral("x11")}, "wl-full", "X was asked for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString() + " WAYLAND_DISPLAY=" + c.wayland);
        QProcessEnvironment env = westonEnv;
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(c.wayland));
        const CommandResult run = runCommand(kProgram, c.args, env, 20000);
        EXPECT_EQ(run.exitCode, 2) << run.ended;
        const QString said = run.out.trimmed();
        EXPECT_TRUE(said.contains(QLatin1String(c.said)) && !said.contains(QLatin1Char('\n'))) << said.toStdString();
    }
    weston.terminate();
    weston.waitForFinished(5000);
}
