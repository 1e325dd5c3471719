// The program that waits in the background on real Wayland compositors,
// each run headless by an ordinary user under the Russian locale, with no
// X server: the compositor's own word on idleness brings the clock on, and
// what holds idleness off holds the clock off.
// - sway 1.7 (org_kde_kwin_idle): the clock covers the output; a client
//   holding an idle inhibitor keeps it off until it lets go.
// - KDE's kwin_wayland (ext_idle_notifier_v1): the clock comes on.
// - GNOME's mutter (org.gnome.Mutter.IdleMonitor on D-Bus): resetting the
//   idle time keeps it off; idle, it comes on; a new mutter in place of
//   the old one is watched again. With no idle time set, the clock comes
//   before GNOME's idle-delay, and follows it as gsettings changes it.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>
#include <pwd.h>
#include <unistd.h>

#include "support/dial_check.h"
#include "support/process_output.h"
#include "support/process_report.h"
#include "support/user_session.h"
#include "support/wait.h"
#include "support/wayland_compositors.h"

using namespace testing_support;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
constexpr int kWidth = 800, kHeight = 600;
constexpr int kIdleSeconds = 3;

QStringList waiting() { return {QStringLiteral("--idle-after"), QStringLiteral("%1s").arg(kIdleSeconds)}; }

// Lets the idle monitor's idle time be reset from outside, as input would.
const QString kResetIdletime = QStringLiteral("MUTTER_DEBUG_RESET_IDLETIME=1");

}  // namespace

TEST(Sway, TheClockCoversTheOutputAndAnInhibitorHoldsItOff)
{
    if (!installed("sway") || !installed("grim"))
        GTEST_SKIP() << "sway or grim is not installed";
    UserSession s(kProgram);
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();
    const Compositor sway = startSway(s, QStringLiteral("output HEADLESS-1 resolution %1x%2\n").arg(kWidth).arg(kHeight));
    ASSERT_TRUE(sway.why.empty()) << sway.why;

    // Held off: an inhibitor on screen, and the idle time goes by thrice.
    QProcess& inhibitor = s.start(QStringLiteral(IDLE_INHIBITOR), {}, kOnSway);
    ASSERT_TRUE(ProcessOutput(inhibitor).waitFor("inhibiting", 20000)) << testing_support::describe(inhibitor);
    QProcess& waiter = s.startWaiting(waiting(), kOnSway);
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 3 * kIdleSeconds * 1000) {
        ASSERT_FALSE(s.clockRuns()) << "the clock came on over an idle inhibitor";
        QThread::msleep(200);
    }
    ASSERT_EQ(waiter.state(), QProcess::Running) << testing_support::describe(waiter);

    // Let go: the clock comes on, over the whole output.
    UserSession::terminate(inhibitor);
    std::vector<std::string> misplaced;
    const bool covered = waitUntil(
        [&] {
            const QImage image = swayScreenshot(s);
            return !image.isNull() &&
                   (misplaced = testing_support::misplacedDial(image, QRect(0, 0, kWidth, kHeight))).empty();
        },
        40000, 500);
    EXPECT_TRUE(covered) << testing_support::join(misplaced) << testing_support::describe(waiter);
}

TEST(KWin, TheClockComesOnAfterIdleness)
{
    if (!installed("kwin_wayland"))
        GTEST_SKIP() << "kwin_wayland is not installed (Debian package kwin-wayland)";
    UserSession s(kProgram);
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();
    const Compositor kwin = startKWin(s, QSize(kWidth, kHeight), {QStringLiteral("--no-lockscreen")});
    ASSERT_TRUE(kwin.why.empty()) << kwin.why;
    const QStringList onKWin = {s.sessionBus(), QStringLiteral("WAYLAND_DISPLAY=wayland-kwin"), QStringLiteral("QT_QPA_PLATFORM=wayland")};
    QProcess& waiter = s.startWaiting(waiting(), onKWin);
    EXPECT_TRUE(waitUntil([&] { return s.clockRuns(); }, 40000, 200)) << testing_support::describe(waiter);
    QThread::msleep(1000);
    EXPECT_TRUE(s.clockRuns()) << "the clock did not stay" << testing_support::describe(waiter);
}

TEST(Mutter, ResetIdletimeHoldsTheClockOffAndANewMutterIsWatchedToo)
{
    if (!installed("mutter") || !installed("gdbus"))
        GTEST_SKIP() << "mutter or gdbus is not installed";
    UserSession s(kProgram);
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();
    Compositor mutter = startMutter(s, QSize(kWidth, kHeight), {kResetIdletime});
    ASSERT_TRUE(mutter.why.empty()) << mutter.why;
    const auto monitorUp = [&] { return resetMutterIdletime(s); };
    ASSERT_TRUE(waitUntil(monitorUp, 40000, 300)) << testing_support::describe(*mutter.process);
    const QStringList onGnome = {s.sessionBus(), QStringLiteral("WAYLAND_DISPLAY=wayland-gnome")};
    QProcess& waiter = s.startWaiting(waiting(), onGnome);

    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 3 * kIdleSeconds * 1000) {
        ASSERT_TRUE(monitorUp());
        ASSERT_FALSE(s.clockRuns()) << "the clock came on while the idle time was being reset";
        QThread::msleep(300);
    }
    EXPECT_TRUE(waitUntil([&] { return s.clockRuns(); }, 40000, 200)) << testing_support::describe(waiter);

    // mutter replaced: the clock went with the old one, and the new one's
    // idleness brings it back.
    UserSession::terminate(*mutter.process);
    ASSERT_TRUE(mutter.process->waitForFinished(20000));
    ASSERT_TRUE(waitUntil([&] { return !s.clockRuns(); }, 20000)) << testing_support::describe(waiter);
    mutter = startMutter(s, QSize(kWidth, kHeight), {kResetIdletime});
    ASSERT_TRUE(mutter.why.empty()) << mutter.why;
    ASSERT_TRUE(waitUntil(monitorUp, 40000, 300)) << testing_support::describe(*mutter.process);
    EXPECT_TRUE(waitUntil([&] { return s.clockRuns(); }, 40000, 200)) << testing_support::describe(waiter);
    EXPECT_EQ(waiter.state(), QProcess::Running);
}

// On GNOME with no idle time set: the clock comes half a minute before
// GNOME's own blank, and follows GNOME's idle-delay as gsettings changes it
// while the program waits on mutter's idle monitor.
TEST(Mutter, BeforeGnomesBlankAndFollowingItsIdleDelay)
{
    if (!installed("mutter") || !installed("gdbus") || !installed("gsettings"))
        GTEST_SKIP() << "mutter, gdbus or gsettings is not installed";
    UserSession s(kProgram);
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();
    const Compositor mutter = startMutter(s, QSize(kWidth, kHeight), {kResetIdletime});
    ASSERT_TRUE(mutter.why.empty()) << mutter.why;
    const auto resetIdletime = [&] { return resetMutterIdletime(s); };
    ASSERT_TRUE(waitUntil(resetIdletime, 40000, 300)) << testing_support::describe(*mutter.process);
    // GNOME's keys in a keyfile of the user's, which gsettings writes.
    const QStringList gnome = {s.sessionBus(), QStringLiteral("WAYLAND_DISPLAY=wayland-gnome"),
                               QStringLiteral("XDG_CURRENT_DESKTOP=GNOME"), QStringLiteral("GSETTINGS_BACKEND=keyfile"),
                               QStringLiteral("XDG_CONFIG_HOME=") + s.path(QStringLiteral("home/.config"))};
    const auto idleDelay = [&](const char* seconds) {
        return s.run(QStringLiteral("gsettings"), {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.session"),
                                                   QStringLiteral("idle-delay"), QLatin1String(seconds)},
                     gnome);
    };
    ASSERT_TRUE(idleDelay("600"));
    QProcess& waiter = s.start(s.program(), {QStringLiteral("--background")}, gnome);
    ASSERT_TRUE(waitUntil([&] { return !UserSession::processesOf(s.path(QStringLiteral("shipclock-background"))).empty(); }, 20000))
        << testing_support::describe(waiter);

    // At 600 s the clock would come at 570; at 45, at 15.
    ASSERT_TRUE(idleDelay("45"));
    ASSERT_TRUE(resetIdletime());
    QElapsedTimer idle;
    idle.start();
    ASSERT_TRUE(waitUntil([&] { return s.clockRuns(); }, 60000, 200)) << testing_support::describe(waiter);
    EXPECT_GE(idle.elapsed(), 12000) << "the clock came on too soon";
    EXPECT_LE(idle.elapsed(), 40000) << "the clock came on too late";
}
