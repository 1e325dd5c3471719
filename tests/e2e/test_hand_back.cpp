// The clock standing in for the X server's own screen saver, under Xvfb and
// the Russian locale: the server's saver does not come on while the clock
// shows, and comes back on its own time after; a lock command of the
// user's runs on the user's return, while the clock still covers the
// screen, where the desktop would have locked by then, and not before;
// GNOME's names, answered on a private bus, are inhibited and locked; with
// no locker at all the clock holds nothing off.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include "support/process_report.h"
#include "support/session_bus.h"
#include "support/param_name.h"
#include "support/xsession.h"

using testing_support::waitUntil;
using testing_support::XSession;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);

QProcessEnvironment russian()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    return env;
}

// Whether the X server's own screen saver is on now.
bool serverSaverOn(const QString& display)
{
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    bool on = false;
    if (!xcb_connection_has_error(c)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_screensaver_query_info_reply_t* info =
            xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, screen->root), nullptr);
        on = info && info->state == XCB_SCREENSAVER_STATE_ON;
        free(info);
    }
    xcb_disconnect(c);
    return on;
}

// A click on bare photograph.
void dismiss(const XSession& x)
{
    x.command(QStringLiteral("xdotool"),
              {QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("650"), QStringLiteral("click"),
               QStringLiteral("1")});
}

}  // namespace

TEST(HandBackOnX, TheServersSaverWaitsWhileTheClockShowsAndComesAfter)
{
    XSession x(1024, 768);
    constexpr int kSaverSeconds = 3;
    ASSERT_EQ(x.command(QStringLiteral("xset"), {QStringLiteral("s"), QString::number(kSaverSeconds)}).exitCode, 0);
    QProcess& clock = x.launch(kProgram, {}, russian());
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << testing_support::describe(clock);
    // Three times the saver's time, with no input at all.
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 3 * kSaverSeconds * 1000) {
        ASSERT_FALSE(serverSaverOn(x.display())) << "the server's saver came on over the clock";
        QThread::msleep(200);
    }
    dismiss(x);
    ASSERT_TRUE(clock.waitForFinished(20000)) << testing_support::describe(clock);
    EXPECT_TRUE(waitUntil([&] { return serverSaverOn(x.display()); }, 30000, 200))
        << "the server's saver did not come back after the clock";
}

namespace {

struct LockCase {
    const char* name;
    QStringList options;
    // The idleness the waiting program says the clock came on after; none
    // for a clock started by hand.
    const char* idleSeconds;
    bool locks;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockCommandOnX : public ::testing::TestWithParam<LockCase> {};

}  // namespace

// The server blanks after a minute: that is when the user's locker would
// have locked, as lockers of the X server's saver do.
TEST_P(LockCommandOnX, RunsOnReturnWhileTheClockStillShows)
{
    const LockCase& c = GetParam();
    XSession x(1024, 768);
    ASSERT_EQ(x.command(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("60")}).exitCode, 0);
    const QString record = x.tempPath(QStringLiteral("locked"));
    // What the locker sees when it runs: the clock's window, if it is there.
    const QString locker =
        QStringLiteral("sh -c 'xdotool search --onlyvisible --name Form1 > %1'").arg(record);
    QProcessEnvironment env = russian();
    if (c.idleSeconds)
        env.insert(QStringLiteral("SHIPCLOCK_IDLE_SECONDS"), QString::fromLatin1(c.idleSeconds));
    QProcess& clock = x.launch(kProgram, QStringList{QStringLiteral("--lock-command"), locker} + c.options, env);
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << testing_support::describe(clock);
    dismiss(x);
    ASSERT_TRUE(clock.waitForFinished(30000)) << testing_support::describe(clock);
    EXPECT_EQ(clock.exitCode(), 0) << testing_support::describe(clock);
    QFile said(record);
    if (!c.locks) {
        EXPECT_FALSE(said.exists()) << "locked where the desktop would not have";
        return;
    }
    ASSERT_TRUE(said.open(QIODevice::ReadOnly)) << "not locked on return" << testing_support::describe(clock);
    EXPECT_GT(said.readAll().trimmed().toULongLong(), 0u) << "the locker ran after the clock had gone";
}

INSTANTIATE_TEST_SUITE_P(
    Idleness, LockCommandOnX,
    ::testing::Values(LockCase{"BeforeTheBlankTime", {}, nullptr, false},
                      LockCase{"AfterTheBlankTime", {}, "100", true},
                      LockCase{"AlwaysAsked", {QStringLiteral("--lock=always")}, nullptr, true},
                      LockCase{"NeverAsked", {QStringLiteral("--lock=never")}, "100", false}),
    testing_support::ParamName());

namespace {

// A private session bus; its address, empty when it did not come up.
QString startSessionBus(XSession& x)
{
    return testing_support::busAddress(x.launch(QStringLiteral("dbus-daemon"), testing_support::kSessionBusArguments));
}

// What the recorder has written so far, kept.
QString heard(QProcess& recorder, QString& so)
{
    so += QString::fromLocal8Bit(recorder.readAll());
    return so;
}

}  // namespace

// GNOME's names on a private bus, as gnome-shell and gnome-session answer
// them: the clock inhibits the session's idleness while it shows, and on
// return has the shield lock while its window still covers the screen.
TEST(HandBackOnGnome, InhibitsIdlenessAndLocksTheShieldBeforeItGoes)
{
    XSession x(1024, 768);
    const QString address = startSessionBus(x);
    ASSERT_FALSE(address.isEmpty()) << "no session bus";
    QProcessEnvironment env = russian();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    QProcess& recorder = x.launch(QStringLiteral(GNOME_RECORDER),
                                  {QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--name"), QStringLiteral("Form1")},
                                  env);
    QString said;
    ASSERT_TRUE(waitUntil([&] { recorder.waitForReadyRead(100); return heard(recorder, said).contains(QLatin1String("serving")); }, 20000))
        << said.toStdString();

    QProcess& clock = x.launch(kProgram, {QStringLiteral("--lock=always")}, env);
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << testing_support::describe(clock);
    EXPECT_TRUE(waitUntil([&] { recorder.waitForReadyRead(100); return heard(recorder, said).contains(QLatin1String("Inhibit shipclock 8 ")); }, 20000))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("Lock"))) << "locked before the user came back";

    dismiss(x);
    ASSERT_TRUE(clock.waitForFinished(30000)) << testing_support::describe(clock);
    EXPECT_EQ(clock.exitCode(), 0) << testing_support::describe(clock);
    recorder.waitForReadyRead(1000);
    heard(recorder, said);
    static const QRegularExpression seen(QStringLiteral("seen: [0-9]+\nLock\n"));
    EXPECT_TRUE(said.contains(seen)) << "the shield was not locked while the clock showed:\n" << said.toStdString();
}

// With no locker anywhere, the clock holds nothing off, so that the
// desktop's own schedule goes on over it, and says why once.
TEST(HandBackOnX, WithNoLockerTheServersSaverKeepsItsTimeAndTheClockSaysWhyOnce)
{
    XSession x(1024, 768);
    constexpr int kSaverSeconds = 3;
    ASSERT_EQ(x.command(QStringLiteral("xset"), {QStringLiteral("s"), QString::number(kSaverSeconds)}).exitCode, 0);
    QProcessEnvironment env = russian();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    QProcess& clock = x.launch(kProgram, {QStringLiteral("--lock=always")}, env);
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << testing_support::describe(clock);
    EXPECT_TRUE(waitUntil([&] { return serverSaverOn(x.display()); }, 30000, 200))
        << "the clock held the server's saver off with no way to lock on return";
    dismiss(x);
    ASSERT_TRUE(clock.waitForFinished(30000)) << testing_support::describe(clock);
    const QString out = QString::fromLocal8Bit(clock.readAll());
    EXPECT_EQ(out.count(QLatin1String("cannot be locked")), 1) << out.toStdString();
}
