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
#include "support/process_report.h"
#include "support/user_session.h"
#include "support/wait.h"

using testing_support::installed;
using testing_support::socketUp;
using testing_support::UserSession;
using testing_support::waitUntil;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
constexpr int kWidth = 800, kHeight = 600;
constexpr int kIdleSeconds = 3;

QStringList waiting() { return {QStringLiteral("--idle-after"), QStringLiteral("%1s").arg(kIdleSeconds)}; }

}  // namespace

TEST(Sway, TheClockCoversTheOutputAndAnInhibitorHoldsItOff)
{
    if (!installed("sway") || !installed("grim"))
        GTEST_SKIP() << "sway or grim is not installed";
    UserSession s(kProgram);
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();
    QFile config(s.path(QStringLiteral("sway.config")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("output HEADLESS-1 resolution %1x%2\n").arg(kWidth).arg(kHeight).toLatin1());
    config.close();
    QProcess& sway = s.start(QStringLiteral("sway"), {QStringLiteral("-c"), config.fileName()},
                             {QStringLiteral("WLR_BACKENDS=headless"), QStringLiteral("WLR_RENDERER=pixman"),
                              QStringLiteral("WLR_LIBINPUT_NO_DEVICES=1")});
    ASSERT_TRUE(socketUp(s, QStringLiteral("wayland-1"))) << testing_support::describe(sway);
    const QStringList onSway = {QStringLiteral("WAYLAND_DISPLAY=wayland-1")};

    // Held off: an inhibitor on screen, and the idle time goes by thrice.
    QProcess& inhibitor = s.start(QStringLiteral(IDLE_INHIBITOR), {}, onSway);
    ASSERT_TRUE(waitUntil([&] { inhibitor.waitForReadyRead(100); return inhibitor.readAll().contains("inhibiting"); }, 20000))
        << testing_support::describe(inhibitor);
    QProcess& waiter = s.startWaiting(waiting(), onSway);
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 3 * kIdleSeconds * 1000) {
        ASSERT_FALSE(s.clockRuns()) << "the clock came on over an idle inhibitor";
        QThread::msleep(200);
    }
    ASSERT_EQ(waiter.state(), QProcess::Running) << testing_support::describe(waiter);

    // Let go: the clock comes on, over the whole output.
    UserSession::terminate(inhibitor);
    const QString shot = s.runtime() + QStringLiteral("/shot.png");
    std::vector<std::string> misplaced;
    const bool covered = waitUntil(
        [&] {
            QFile::remove(shot);
            if (!s.run(QStringLiteral("grim"), {shot}, onSway))
                return false;
            const QImage image = QImage(shot).convertToFormat(QImage::Format_RGB32);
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
    // A copy without the file capabilities that a container refuses.
    const QString kwin = s.path(QStringLiteral("kwin_wayland"));
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("kwin_wayland")), kwin));
    QFile::setPermissions(kwin, QFile::permissions(kwin) | QFileDevice::ExeOther | QFileDevice::ReadOther);
    const QString address = s.startSessionBus();
    ASSERT_FALSE(address.isEmpty()) << "no session bus";
    const QStringList onKWin = {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address,
                                QStringLiteral("WAYLAND_DISPLAY=wayland-kwin"), QStringLiteral("QT_QPA_PLATFORM=wayland")};
    QProcess& compositor = s.start(kwin, {QStringLiteral("--virtual"), QStringLiteral("--no-lockscreen"),
                                          QStringLiteral("--socket"), QStringLiteral("wayland-kwin"),
                                          QStringLiteral("--width"), QString::number(kWidth),
                                          QStringLiteral("--height"), QString::number(kHeight)},
                                   {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address});
    ASSERT_TRUE(socketUp(s, QStringLiteral("wayland-kwin"))) << testing_support::describe(compositor);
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
    const QString address = s.startSessionBus();
    ASSERT_FALSE(address.isEmpty()) << "no session bus";
    const QString onBus = QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address;
    const auto startMutter = [&] {
        return &s.start(QStringLiteral("mutter"), {QStringLiteral("--headless"), QStringLiteral("--wayland"),
                                                   QStringLiteral("--no-x11"), QStringLiteral("--wayland-display"),
                                                   QStringLiteral("wayland-gnome"), QStringLiteral("--virtual-monitor"),
                                                   QStringLiteral("%1x%2").arg(kWidth).arg(kHeight)},
                        {onBus, QStringLiteral("MUTTER_DEBUG_RESET_IDLETIME=1")});
    };
    const auto monitorUp = [&] {
        return s.run(QStringLiteral("gdbus"), {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                               QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("--object-path"),
                                               QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), QStringLiteral("--method"),
                                               QStringLiteral("org.gnome.Mutter.IdleMonitor.ResetIdletime")},
                     {onBus});
    };
    QProcess* mutter = startMutter();
    ASSERT_TRUE(waitUntil(monitorUp, 40000, 300)) << testing_support::describe(*mutter);
    const QStringList onGnome = {onBus, QStringLiteral("WAYLAND_DISPLAY=wayland-gnome")};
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
    UserSession::terminate(*mutter);
    ASSERT_TRUE(mutter->waitForFinished(20000));
    ASSERT_TRUE(waitUntil([&] { return !s.clockRuns(); }, 20000)) << testing_support::describe(waiter);
    mutter = startMutter();
    ASSERT_TRUE(waitUntil(monitorUp, 40000, 300)) << testing_support::describe(*mutter);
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
    const QString address = s.startSessionBus();
    ASSERT_FALSE(address.isEmpty()) << "no session bus";
    const QString onBus = QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address;
    QProcess& mutter = s.start(QStringLiteral("mutter"), {QStringLiteral("--headless"), QStringLiteral("--wayland"),
                                                          QStringLiteral("--no-x11"), QStringLiteral("--wayland-display"),
                                                          QStringLiteral("wayland-gnome"), QStringLiteral("--virtual-monitor"),
                                                          QStringLiteral("%1x%2").arg(kWidth).arg(kHeight)},
                               {onBus, QStringLiteral("MUTTER_DEBUG_RESET_IDLETIME=1")});
    const auto resetIdletime = [&] {
        return s.run(QStringLiteral("gdbus"), {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                               QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("--object-path"),
                                               QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), QStringLiteral("--method"),
                                               QStringLiteral("org.gnome.Mutter.IdleMonitor.ResetIdletime")},
                     {onBus});
    };
    ASSERT_TRUE(waitUntil(resetIdletime, 40000, 300)) << testing_support::describe(mutter);
    // GNOME's keys in a keyfile of the user's, which gsettings writes.
    const QStringList gnome = {onBus, QStringLiteral("WAYLAND_DISPLAY=wayland-gnome"),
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
