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
#include "support/ordinary_user.h"
#include "support/process_report.h"
#include "support/wait.h"

using testing_support::waitUntil;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
constexpr int kWidth = 800, kHeight = 600;
constexpr int kIdleSeconds = 3;

QStringList waiting() { return {QStringLiteral("--background"), QStringLiteral("--idle-after"), QStringLiteral("%1s").arg(kIdleSeconds)}; }

// A private session of the ordinary user: a home, a runtime folder, and a
// copy of the program that user may run; every process started as that
// user ends with it.
class UserSession {
public:
    UserSession()
    {
        user_ = testing_support::ordinaryUser(why_);
        if (user_.isEmpty())
            return;
        const passwd* account = ::getpwnam(user_.toLocal8Bit().constData());
        QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        for (const char* sub : {"home", "runtime"}) {
            QDir().mkpath(dir_.filePath(QLatin1String(sub)));
            ::chown(QFile::encodeName(dir_.filePath(QLatin1String(sub))).constData(), account->pw_uid, account->pw_gid);
        }
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The program and the waiting program beside it.
        for (const QString& file : {kProgram, QFileInfo(kProgram).dir().filePath(QStringLiteral("shipclock-background"))}) {
            const QString copy = dir_.filePath(QFileInfo(file).fileName());
            QFile::copy(file, copy);
            QFile::setPermissions(copy, QFile::permissions(file) | QFileDevice::ExeOther | QFileDevice::ReadOther);
        }
    }
    ~UserSession()
    {
        for (auto it = started_.rbegin(); it != started_.rend(); ++it) {
            if ((*it)->state() == QProcess::NotRunning)
                continue;
            terminate(**it);
            if (!(*it)->waitForFinished(5000)) {
                (*it)->kill();
                (*it)->waitForFinished(3000);
            }
        }
        // What the waiting program started goes too.
        for (const QString& file : {program(), dir_.filePath(QStringLiteral("shipclock-background"))})
            for (qint64 pid : processesOf(file))
                ::kill(pid_t(pid), SIGKILL);
    }

    // SIGTERM to a process still running (a pid of 0 would be this
    // process's whole group).
    static void terminate(QProcess& p)
    {
        if (p.state() != QProcess::NotRunning && p.processId() > 0)
            ::kill(pid_t(p.processId()), SIGTERM);
    }

    bool ok() const { return !user_.isEmpty(); }
    QString why() const { return why_; }
    QString runtime() const { return dir_.filePath(QStringLiteral("runtime")); }
    QString program() const { return dir_.filePath(QStringLiteral("shipclock")); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QProcess& start(const QString& command, const QStringList& args, const QStringList& variables = {})
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        const auto [how, all] = testing_support::asUser(user_, environment(variables), command, args);
        p->start(how, all);
        p->waitForStarted(10000);
        started_.push_back(std::move(p));
        return *started_.back();
    }

    bool run(const QString& command, const QStringList& args, const QStringList& variables = {})
    {
        QProcess& p = start(command, args, variables);
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // The processes running `file`.
    static std::vector<qint64> processesOf(const QString& file)
    {
        std::vector<qint64> found;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 id = pid.toLongLong(&number);
            if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == file)
                found.push_back(id);
        }
        return found;
    }

    // Starts `shipclock --background`, and waits until it has handed over
    // to the waiting program.
    QProcess& startWaiting(const QStringList& variables)
    {
        QProcess& p = start(program(), waiting(), variables);
        waitUntil([&] { return !processesOf(dir_.filePath(QStringLiteral("shipclock-background"))).empty(); }, 20000);
        return p;
    }

    // Whether the clock the waiting program started runs.
    bool clockRuns() const { return !processesOf(program()).empty(); }

private:
    QStringList environment(const QStringList& variables) const
    {
        return QStringList{QStringLiteral("HOME=") + dir_.filePath(QStringLiteral("home")),
                           QStringLiteral("XDG_RUNTIME_DIR=") + runtime(), QStringLiteral("PATH=/usr/bin:/bin"),
                           QStringLiteral("LC_ALL=ru_RU.UTF-8"),
                           QStringLiteral("PULSE_SERVER=unix:/nonexistent")} +
               variables;
    }

    QTemporaryDir dir_;
    QString user_;
    QString why_;
    std::vector<std::unique_ptr<QProcess>> started_;
};

bool installed(const char* program)
{
    return !QStandardPaths::findExecutable(QLatin1String(program)).isEmpty();
}

// Waits for the compositor's socket in the runtime folder.
bool socketUp(const UserSession& s, const QString& name)
{
    return waitUntil([&] { return QFileInfo::exists(s.runtime() + QLatin1Char('/') + name); }, 30000, 100);
}

}  // namespace

TEST(Sway, TheClockCoversTheOutputAndAnInhibitorHoldsItOff)
{
    if (!installed("sway") || !installed("grim"))
        GTEST_SKIP() << "sway or grim is not installed";
    UserSession s;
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
    QProcess& waiter = s.startWaiting(onSway);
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
    UserSession s;
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();
    // A copy without the file capabilities that a container refuses.
    const QString kwin = s.path(QStringLiteral("kwin_wayland"));
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("kwin_wayland")), kwin));
    QFile::setPermissions(kwin, QFile::permissions(kwin) | QFileDevice::ExeOther | QFileDevice::ReadOther);
    QProcess& bus = s.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                            QStringLiteral("--print-address=1")});
    QString address;
    ASSERT_TRUE(waitUntil([&] { bus.waitForReadyRead(100); address += QString::fromLocal8Bit(bus.readAll()); return address.contains(QLatin1Char('\n')); }, 20000));
    const QStringList onKWin = {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address.trimmed(),
                                QStringLiteral("WAYLAND_DISPLAY=wayland-kwin"), QStringLiteral("QT_QPA_PLATFORM=wayland")};
    QProcess& compositor = s.start(kwin, {QStringLiteral("--virtual"), QStringLiteral("--no-lockscreen"),
                                          QStringLiteral("--socket"), QStringLiteral("wayland-kwin"),
                                          QStringLiteral("--width"), QString::number(kWidth),
                                          QStringLiteral("--height"), QString::number(kHeight)},
                                   {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address.trimmed()});
    ASSERT_TRUE(socketUp(s, QStringLiteral("wayland-kwin"))) << testing_support::describe(compositor);
    QProcess& waiter = s.startWaiting(onKWin);
    EXPECT_TRUE(waitUntil([&] { return s.clockRuns(); }, 40000, 200)) << testing_support::describe(waiter);
    QThread::msleep(1000);
    EXPECT_TRUE(s.clockRuns()) << "the clock did not stay" << testing_support::describe(waiter);
}

TEST(Mutter, ResetIdletimeHoldsTheClockOffAndANewMutterIsWatchedToo)
{
    if (!installed("mutter") || !installed("gdbus"))
        GTEST_SKIP() << "mutter or gdbus is not installed";
    UserSession s;
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();
    QProcess& bus = s.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                            QStringLiteral("--print-address=1")});
    QString address;
    ASSERT_TRUE(waitUntil([&] { bus.waitForReadyRead(100); address += QString::fromLocal8Bit(bus.readAll()); return address.contains(QLatin1Char('\n')); }, 20000));
    const QString onBus = QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address.trimmed();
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
    QProcess& waiter = s.startWaiting(onGnome);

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
    UserSession s;
    if (!s.ok())
        GTEST_SKIP() << s.why().toStdString();
    QProcess& bus = s.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                            QStringLiteral("--print-address=1")});
    QString address;
    ASSERT_TRUE(waitUntil([&] { bus.waitForReadyRead(100); address += QString::fromLocal8Bit(bus.readAll()); return address.contains(QLatin1Char('\n')); }, 20000));
    const QString onBus = QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address.trimmed();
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
