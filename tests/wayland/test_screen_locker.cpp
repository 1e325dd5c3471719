// The clock holding Wayland desktops' idleness off, run for real.
//
// sway with swayidle: the clock's windows carry idle inhibitors, so that
// swayidle's timeout does not fire while the clock shows, and fires after.
//
// KDE Plasma's own screen locker: a copy of
// kwin_wayland without --no-lockscreen answers org.freedesktop.ScreenSaver
// on a session bus of its own and locks after kscreenlockerrc's Timeout (one
// minute). The clock, on KWin's Xwayland as the desktop's programs are
// under the Russian locale, holds the locker off while it shows, has the
// session locked before it ends where the locker would have locked by then,
// and, killed, gives the locker its schedule back.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <optional>

#include "support/process_report.h"
#include "support/user_session.h"
#include "support/wait.h"
#include "support/wayland_compositors.h"

using namespace testing_support;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
constexpr int kWidth = 800, kHeight = 600;
// kscreenlockerrc's Timeout, in minutes: the shortest the locker takes.
constexpr int kLockerMinutes = 1;
constexpr int kLockerMs = kLockerMinutes * 60 * 1000;

// KWin with its screen locker, on a session bus of the user's own, and its
// Xwayland.
class KWinSession {
public:
    explicit KWinSession(UserSession& s) : s_(s) {}

    // Empty when it came up; else what went wrong.
    QString start()
    {
        if (!installed("kwin_wayland") || !installed("Xwayland") || !installed("gdbus"))
            return QStringLiteral("kwin_wayland, Xwayland or gdbus is not installed (Debian packages kwin-wayland, "
                                  "xwayland, libglib2.0-bin)");
        const QString config = s_.path(QStringLiteral("home/.config"));
        QDir().mkpath(config);
        QFile locker(config + QStringLiteral("/kscreenlockerrc"));
        if (!locker.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write kscreenlockerrc");
        locker.write(QStringLiteral("[Daemon]\nAutolock=true\nTimeout=%1\nLockGrace=0\n").arg(kLockerMinutes).toLatin1());
        locker.close();
        // The program KWin starts once Xwayland is up tells its display.
        const QString displayFile = s_.path(QStringLiteral("runtime/display"));
        const Compositor kwin =
            startKWin(s_, QSize(kWidth, kHeight),
                      {QStringLiteral("--xwayland"), QStringLiteral("sh -c 'echo $DISPLAY > %1; exec sleep 100000'").arg(displayFile)},
                      {QStringLiteral("XDG_CONFIG_HOME=") + config});
        compositor_ = kwin.process;
        if (!kwin.why.empty())
            return QString::fromStdString(kwin.why);
        bus_ = s_.sessionBus();
        const bool shown = waitUntil(
            [&] {
                QFile f(displayFile);
                if (!f.open(QIODevice::ReadOnly))
                    return false;
                display_ = QString::fromLocal8Bit(f.readAll()).trimmed();
                return display_.startsWith(QLatin1Char(':'));
            },
            60000, 200);
        if (!shown)
            return QStringLiteral("KWin's Xwayland did not come up: ") + QString::fromStdString(testing_support::describe(*compositor_));
        if (!waitUntil([&] { return lockerActive().has_value(); }, 60000, 300))
            return QStringLiteral("KWin's screen locker does not answer: ") + QString::fromStdString(testing_support::describe(*compositor_));
        since_.start();
        return {};
    }

    // What the clock and the tools are given to run on this desktop.
    QStringList variables() const
    {
        return {bus_, QStringLiteral("DISPLAY=") + display_, QStringLiteral("WAYLAND_DISPLAY=wayland-kwin"),
                QStringLiteral("XDG_CONFIG_HOME=") + s_.path(QStringLiteral("home/.config")),
                QStringLiteral("XDG_CURRENT_DESKTOP=KDE")};
    }

    // The locker's own word, or nothing when it does not answer.
    std::optional<bool> lockerActive()
    {
        QProcess& p = s_.start(QStringLiteral("gdbus"),
                               {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("--object-path"),
                                QStringLiteral("/ScreenSaver"), QStringLiteral("--method"),
                                QStringLiteral("org.freedesktop.ScreenSaver.GetActive")},
                               {bus_});
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return std::nullopt;
        const QByteArray said = p.readAll();
        if (said.contains("(true,)"))
            return true;
        if (said.contains("(false,)"))
            return false;
        return std::nullopt;
    }

    // Time since the desktop's last input: none has come since it started.
    qint64 idleMs() const { return since_.elapsed(); }

    // A click on bare photograph, through Xwayland.
    bool click()
    {
        return s_.run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(kWidth / 12), QString::number(kHeight / 2),
                       QStringLiteral("click"), QStringLiteral("1")},
                      variables());
    }

    QProcess& compositor() { return *compositor_; }

private:
    UserSession& s_;
    QString bus_;
    QString display_;
    QProcess* compositor_ = nullptr;
    QElapsedTimer since_;
};

// The clock, shown on the desktop as the waiting program shows it.
QProcess& startClock(UserSession& s, KWinSession& kwin, const QStringList& options = {})
{
    return s.start(s.program(), options, kwin.variables());
}

// Whether the clock has taken its hold: KWin's locker lists its inhibitions
// only in its own log, so the clock's window being mapped is the sign, with
// a moment for its D-Bus call.
bool clockShown(UserSession& s, KWinSession& kwin)
{
    return waitUntil(
        [&] {
            return s.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--class"), QStringLiteral("shipclock")},
                         kwin.variables());
        },
        60000, 300);
}

// A test on KWin with its screen locker, skipped where that cannot be had.
class KWinLocker : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!s.ok())
            GTEST_SKIP() << s.why().toStdString();
        if (const QString why = kwin.start(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }

    UserSession s{kProgram};
    KWinSession kwin{s};
};

}  // namespace

// Past the locker's time the session stays unlocked under the clock; the
// user's click locks it, and the clock has gone only once the lock holds.
// Dismissed before the locker's time, the clock leaves the session open.
TEST_F(KWinLocker, HeldOffWhileTheClockShowsAndLockedBeforeItEnds)
{
    QProcess& early = startClock(s, kwin);
    ASSERT_TRUE(clockShown(s, kwin)) << testing_support::describe(early);
    ASSERT_LT(kwin.idleMs(), kLockerMs / 2) << "the machine is too slow for the locker's one minute";
    ASSERT_TRUE(kwin.click());
    ASSERT_TRUE(early.waitForFinished(30000)) << testing_support::describe(early);
    EXPECT_EQ(kwin.lockerActive(), false) << "locked before the desktop would have";

    QProcess& clock = startClock(s, kwin);
    ASSERT_TRUE(clockShown(s, kwin)) << testing_support::describe(clock);
    // The locker's time passes, and some more for its timer.
    while (kwin.idleMs() < kLockerMs + 15000) {
        ASSERT_EQ(kwin.lockerActive(), false) << "the locker came on over the clock";
        ASSERT_EQ(clock.state(), QProcess::Running) << testing_support::describe(clock);
        QThread::msleep(1000);
    }
    ASSERT_TRUE(kwin.click());
    ASSERT_TRUE(clock.waitForFinished(30000)) << testing_support::describe(clock);
    EXPECT_EQ(clock.exitCode(), 0) << testing_support::describe(clock);
    EXPECT_EQ(kwin.lockerActive(), true) << "the clock ended with the session unlocked";
}

// What the clock holds off: with no clock, the locker locks on its own at
// its time.
TEST_F(KWinLocker, LocksOnItsOwnWithNoClock)
{
    EXPECT_TRUE(waitUntil([&] { return kwin.lockerActive() == true; }, kLockerMs + 60000, 1000))
        << "the locker did not lock on its own" << testing_support::describe(kwin.compositor());
    EXPECT_GE(kwin.idleMs(), kLockerMs - 5000) << "the locker locked before its time";
}

// Killed, the clock's hold goes with it, and the locker locks on its own
// schedule.
TEST_F(KWinLocker, AKilledClockGivesTheLockerItsScheduleBack)
{
    QProcess& clock = startClock(s, kwin);
    ASSERT_TRUE(clockShown(s, kwin)) << testing_support::describe(clock);
    // The clock itself, not the tool that runs it as the user.
    for (qint64 pid : UserSession::processesOf(s.program()))
        ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(clock.waitForFinished(10000));
    EXPECT_TRUE(waitUntil([&] { return kwin.lockerActive() == true; }, kLockerMs + 60000, 1000))
        << "the locker did not come after the clock was killed";
}

// After its time on screen, the clock locks where the locker would have,
// and ends by itself, leaving the screens to the desktop.
TEST_F(KWinLocker, TheClockHandsOverToTheLockerAfterItsTimeOnScreen)
{
    QProcess& clock = startClock(s, kwin, {QStringLiteral("--screen-off-after=%1").arg(kLockerMinutes)});
    ASSERT_TRUE(clockShown(s, kwin)) << testing_support::describe(clock);
    ASSERT_TRUE(clock.waitForFinished(kLockerMs + 60000)) << testing_support::describe(clock);
    EXPECT_EQ(clock.exitCode(), 0) << testing_support::describe(clock);
    EXPECT_EQ(kwin.lockerActive(), true) << "the clock ended by itself with the session unlocked";
}

TEST(SwayIdle, TheTimeoutWaitsWhileTheClockShowsAndFiresAfter)
{
    if (!installed("sway") || !installed("swayidle") || !installed("grim"))
        GTEST_SKIP() << "sway, swayidle or grim is not installed";
    UserSession s(kProgram);
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();
    const Compositor sway = startSway(s, QStringLiteral("output HEADLESS-1 resolution %1x%2\n").arg(kWidth).arg(kHeight));
    ASSERT_TRUE(sway.why.empty()) << sway.why;

    // The output at its size, then the clock, covering it, then swayidle's
    // short timeout.
    ASSERT_TRUE(waitUntil([&] { return swayScreenshot(s).size() == QSize(kWidth, kHeight); }, 30000, 300))
        << testing_support::describe(*sway.process);
    QProcess& clock = s.start(s.program(), {}, kOnSway);
    // The photograph over the output, where sway shows one colour alone.
    const auto photographShown = [&] {
        const QImage image = swayScreenshot(s);
        if (image.isNull())
            return false;
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        return colours.size() > 500;
    };
    ASSERT_TRUE(waitUntil(photographShown, 40000, 500)) << testing_support::describe(clock);
    constexpr int kTimeoutSeconds = 3;
    const QString blanked = s.runtime() + QStringLiteral("/blanked");
    QProcess& idle = s.start(QStringLiteral("swayidle"),
                             {QStringLiteral("-w"), QStringLiteral("timeout"), QString::number(kTimeoutSeconds),
                              QStringLiteral("touch ") + blanked},
                             kOnSway);
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 3 * kTimeoutSeconds * 1000) {
        ASSERT_FALSE(QFile::exists(blanked)) << "swayidle's timeout fired over the clock";
        ASSERT_EQ(idle.state(), QProcess::Running) << testing_support::describe(idle);
        QThread::msleep(200);
    }

    for (qint64 pid : UserSession::processesOf(s.program()))
        ::kill(pid_t(pid), SIGTERM);
    ASSERT_TRUE(clock.waitForFinished(20000)) << testing_support::describe(clock);
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(blanked); }, 30000, 200))
        << "swayidle's timeout did not fire after the clock" << testing_support::describe(idle);
}

// With no idle time set, the waiting program reads KDE's locker time and
// shows the clock before it: the locker never comes over the clock.
TEST_F(KWinLocker, TheWaitingProgramShowsTheClockBeforeTheLocker)
{
    QProcess& waiter = s.startWaiting({}, kwin.variables());
    ASSERT_TRUE(waitUntil([&] { return s.clockRuns(); }, kLockerMs + 30000, 300)) << testing_support::describe(waiter);
    EXPECT_LT(kwin.idleMs(), kLockerMs) << "the clock came after the locker's time";
    while (kwin.idleMs() < kLockerMs + 10000) {
        ASSERT_EQ(kwin.lockerActive(), false) << "the locker came on over the clock";
        QThread::msleep(1000);
    }
    EXPECT_TRUE(s.clockRuns());
}
