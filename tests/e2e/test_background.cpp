// The program that waits in the background on a private X session (Xvfb
// and openbox) under the Russian locale: the clock covers the screen once
// the user has been idle for the set time and not before, input holds it
// off, it comes back after dismissal and after being killed, one waits per
// session, and the end of the X session ends it with a message. With no
// idle time set it comes on a little before the desktop would act, and
// follows the desktop's settings as they change. With the bells all day
// the bells ring through a real sound server whether the clock shows or
// not, each point once.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <functional>
#include <csignal>

#include "bells/pulse_server.h"
#include "bells/tone_files.h"
#include "packaging/bell_moment.h"
#include "support/dial_check.h"
#include "support/param_name.h"
#include "support/process_report.h"
#include "support/xsession.h"

using namespace testing_support;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
constexpr int kWidth = 800, kHeight = 600;
// Long enough that input every second or so keeps it off on a loaded machine.
constexpr int kIdleSeconds = 6;

// The processes whose parent is `parent`.
std::vector<qint64> childrenOf(qint64 parent)
{
    std::vector<qint64> children;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold anything but ends at the last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == parent)
            children.push_back(pid.toLongLong());
    }
    return children;
}

class WaitingInTheBackground : public ::testing::Test {
protected:
    WaitingInTheBackground() : x(kWidth, kHeight) {}
    explicit WaitingInTheBackground(const std::vector<QSize>& heads) : x(heads) {}

    QProcessEnvironment environment(QProcessEnvironment env = QProcessEnvironment()) const
    {
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        if (!env.contains(QStringLiteral("PULSE_SERVER")))
            env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + dir.filePath(QStringLiteral("no-sound")));
        return env;
    }

    QString runtimeDir() const
    {
        const QString path = dir.filePath(QStringLiteral("runtime"));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    QProcess& wait(const QString& program, const QString& idleAfter, QStringList more = {},
                   const QProcessEnvironment& extra = QProcessEnvironment())
    {
        more.prepend(idleAfter);
        more.prepend(QStringLiteral("--idle-after"));
        more.prepend(QStringLiteral("--background"));
        return x.launch(program, more, environment(extra));
    }

    bool clockShown() { return misplacedDial(x.screenshot(), QRect(0, 0, kWidth, kHeight)).empty(); }

    bool waitForClock(QProcess& waiter, int timeoutMs = 40000)
    {
        std::vector<std::string> misplaced;
        const bool shown = waitUntil(
            [&] { return (misplaced = misplacedDial(x.screenshot(), QRect(0, 0, kWidth, kHeight))).empty(); },
            timeoutMs, 300);
        if (!shown)
            ADD_FAILURE() << "no clock: " << join(misplaced) << testing_support::describe(waiter);
        return shown;
    }

    void nudge() { x.xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("3"), QStringLiteral("2")}); }

    QTemporaryDir dir;
    XSession x;
};

}  // namespace

// Input holds the clock off; idleness brings it over the whole screen; a
// key ends it and the next idleness brings it back; killed, it comes back
// too, and the waiting program never goes with it.
TEST_F(WaitingInTheBackground, ComesOnAfterIdlenessAgainAndAgain)
{
    QProcess& waiter = wait(kProgram, QStringLiteral("%1s").arg(kIdleSeconds));
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 3 * kIdleSeconds * 1000) {
        nudge();
        QThread::msleep(700);
        ASSERT_TRUE(childrenOf(waiter.processId()).empty()) << "the clock came on while the user was busy";
    }
    EXPECT_FALSE(clockShown());
    ASSERT_EQ(waiter.state(), QProcess::Running) << testing_support::describe(waiter);

    ASSERT_TRUE(waitForClock(waiter));
    ASSERT_TRUE(x.xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    ASSERT_TRUE(waitUntil([&] { return childrenOf(waiter.processId()).empty(); }, 10000)) << "the key left the clock on";
    // Gone from the screen: looked at just after input, which holds the
    // next clock off for the idle time however slow the screenshot is.
    EXPECT_TRUE(waitUntil([&] { nudge(); return !clockShown(); }, 20000, 300)) << "the clock stayed on the screen";

    ASSERT_TRUE(waitForClock(waiter)) << "not back after dismissal";
    const std::vector<qint64> clocks = childrenOf(waiter.processId());
    ASSERT_EQ(clocks.size(), 1u);
    ::kill(pid_t(clocks.front()), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return childrenOf(waiter.processId()).empty(); }, 10000));
    QThread::msleep(500);
    EXPECT_EQ(waiter.state(), QProcess::Running) << testing_support::describe(waiter);
    nudge();
    EXPECT_TRUE(waitForClock(waiter)) << "not back after the clock was killed";
}

// With no idle time set, the clock comes on a little before the desktop
// would blank the screens: here the X server's own screen saver, at a
// minute, so at half a minute of idleness, and not before.
TEST_F(WaitingInTheBackground, BeforeTheXServersScreenSaverWhereNoIdleTimeIsSet)
{
    const testing_support::CommandResult set = x.command(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("60")});
    ASSERT_EQ(set.exitCode, 0) << set.out.toStdString();
    QProcessEnvironment noDesktop;
    noDesktop.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString());
    QProcess& waiter = x.launch(kProgram, {QStringLiteral("--background")}, environment(noDesktop));
    nudge();
    QElapsedTimer idle;
    idle.start();
    ASSERT_TRUE(waitUntil([&] { return !childrenOf(waiter.processId()).empty(); }, 60000, 100))
        << "no clock within the X server's minute" << testing_support::describe(waiter);
    const qint64 startedAt = idle.elapsed();
    EXPECT_GE(startedAt, 27000) << "the clock came on too soon";
    EXPECT_LE(startedAt, 45000) << "the clock came on too late";
    EXPECT_TRUE(waitForClock(waiter, int(std::max<qint64>(58000 - idle.elapsed(), 5000))));
}

namespace {

// Whether the process watches files through inotify, as the waiting
// program's watch on the desktop's settings does once it is set up.
bool watchesFiles(qint64 pid)
{
    const QString folder = QStringLiteral("/proc/%1/fdinfo").arg(pid);
    for (const QString& fd : QDir(folder).entryList(QDir::Files)) {
        QFile info(folder + QLatin1Char('/') + fd);
        if (info.open(QIODevice::ReadOnly) && info.readAll().contains("inotify wd:"))
            return true;
    }
    return false;
}

}  // namespace

// The desktop's settings changed while the program waits, as the desktop's
// own settings window changes them: from a lock at ten minutes (the clock
// at nine and a half) to one minute, the clock comes on at half a minute of
// idleness. KDE's file written anew over the old one; GNOME's key set by
// gsettings into a keyfile backend.
TEST_F(WaitingInTheBackground, FollowsTheDesktopsSettingsAsTheyChange)
{
    const testing_support::CommandResult off = x.command(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("off")});
    ASSERT_EQ(off.exitCode, 0) << off.out.toStdString();
    const QString config = dir.filePath(QStringLiteral("config"));
    // As KDE's library writes it: a new file renamed over the old one.
    const auto writeLocker = [&](const QByteArray& text) {
        QDir().mkpath(config);
        QSaveFile f(config + QStringLiteral("/kscreenlockerrc"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit());
    };
    const auto gsettings = [&](const char* delay) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("gsettings"), {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.session"),
                                              QStringLiteral("idle-delay"), QLatin1String(delay)});
        ASSERT_TRUE(p.waitForFinished(20000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    };
    const struct {
        const char* desktop;
        std::function<void()> before, after;
    } desktops[] = {
        {"KDE", [&] { writeLocker("[Daemon]\nTimeout=10\n"); }, [&] { writeLocker("[Daemon]\nTimeout=1\n"); }},
        {"GNOME", [&] { gsettings("600"); }, [&] { gsettings("60"); }},
    };
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.desktop);
        d.before();
        QProcessEnvironment desktop;
        desktop.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QLatin1String(d.desktop));
        desktop.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
        QProcess& waiter = x.launch(kProgram, {QStringLiteral("--background")}, environment(desktop));
        ASSERT_TRUE(waitUntil([&] { return watchesFiles(waiter.processId()); }, 30000))
            << "the waiting program watches nothing" << testing_support::describe(waiter);
        nudge();
        QElapsedTimer idle;
        idle.start();
        d.after();
        ASSERT_TRUE(waitUntil([&] { return !childrenOf(waiter.processId()).empty(); }, 90000, 100))
            << "no clock after the change" << testing_support::describe(waiter);
        EXPECT_GE(idle.elapsed(), 27000) << "the clock came on too soon";
        EXPECT_LE(idle.elapsed(), 50000) << "the clock came on too late";
        // The clock goes with the program that showed it.
        const std::vector<qint64> clocks = childrenOf(waiter.processId());
        XSession::stop(waiter);
        ASSERT_TRUE(waitUntil([&] {
            return std::none_of(clocks.begin(), clocks.end(),
                                [](qint64 pid) { return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); });
        }, 10000));
    }
}

// A second waiter in the same session says so and leaves; the end of the
// X session ends the first with a message and exit code 1.
TEST_F(WaitingInTheBackground, OnePerSessionAndGoneWithTheSession)
{
    QProcess& first = wait(kProgram, QStringLiteral("10"));
    ASSERT_TRUE(waitUntil([&] { return QDir(runtimeDir()).entryList({QStringLiteral("shipclock-background*")}).size() == 1; }))
        << testing_support::describe(first);
    QProcess& second = wait(kProgram, QStringLiteral("10"));
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(second.readAll()).toStdString(),
              QStringLiteral("shipclock: the clock already waits in the background in this session (process %1)\n")
                  .arg(first.processId())
                  .toStdString());
    EXPECT_EQ(first.state(), QProcess::Running);

    x.endServer();
    ASSERT_TRUE(first.waitForFinished(20000)) << testing_support::describe(first);
    EXPECT_EQ(first.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(first.readAll()).contains(QStringLiteral("the session has ended")));
}

namespace {

// A copy of the program, and of the waiting program beside it, with a
// sound folder of tones.
QString installWithTones(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/sound"));
    const QString program = folder + QStringLiteral("/shipclock");
    const QString waiting = QFileInfo(kProgram).dir().filePath(QStringLiteral("shipclock-background"));
    for (const QString& file : {kProgram, waiting}) {
        const QString copy = folder + QLatin1Char('/') + QFileInfo(file).fileName();
        if (!QFile::copy(file, copy) || !QFile::setPermissions(copy, QFile::permissions(file)))
            return {};
    }
    if (!bells_test::writeToneFiles(folder + QStringLiteral("/sound"), 1.5))
        return {};
    return program;
}

struct AllDayCase {
    const char* name;
    const char* idleAfter;
    bool clockShows;
};

void PrintTo(const AllDayCase& c, std::ostream* os) { *os << c.name; }

class BellsAllDay : public WaitingInTheBackground, public ::testing::WithParamInterface<AllDayCase> {};

}  // namespace

// The half-hour point is struck once by the waiting program, with no clock
// on screen as with one: the clock it shows keeps silent.
TEST_P(BellsAllDay, EachPointOnceShownOrNot)
{
    bells_test::PulseServer pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    packaging_test::StreamCounter streams;
    ASSERT_TRUE(streams.start(pulse));
    const QString program = installWithTones(dir.filePath(QStringLiteral("clock")));
    ASSERT_FALSE(program.isEmpty());
    bells_test::Recording recording;
    ASSERT_TRUE(recording.start(pulse));

    const QDateTime strikeAt = QDateTime::currentDateTime().addSecs(20);
    QProcess& waiter = wait(program, QString::fromLatin1(GetParam().idleAfter), {QStringLiteral("--bells-all-day")},
                            packaging_test::bellAt(strikeAt, pulse));
    if (GetParam().clockShows) {
        ASSERT_TRUE(waitForClock(waiter, 15000));
    }
    ASSERT_LT(QDateTime::currentDateTime(), strikeAt) << "too slow: the half hour went by";
    // The recording is read all along: a full pipe would stall it.
    ASSERT_TRUE(waitUntil([&] { recording.samples(); return streams.newStreams() >= 1; }, 40000, 200))
        << "no bell at the half hour" << testing_support::describe(waiter);
    // The tone plays out, and no second one follows.
    QElapsedTimer playing;
    playing.start();
    while (playing.elapsed() < 5000)
        recording.samples();
    EXPECT_EQ(streams.newStreams(), 1);
    EXPECT_EQ(bells_test::fileHeard(recording.stop()), 1) << "12:30 strikes one bell";
    EXPECT_EQ(clockShown(), GetParam().clockShows);
    EXPECT_EQ(waiter.state(), QProcess::Running) << testing_support::describe(waiter);
}

INSTANTIATE_TEST_SUITE_P(Shown, BellsAllDay,
                         ::testing::Values(AllDayCase{"NoClockOnScreen", "60", false},
                                           AllDayCase{"ClockOnScreen", "2s", true}),
                         testing_support::ParamName());

namespace {

// The clock on the first of two heads, the second in black, the whole
// picture dimmed for the night: none of it the clock's default.
class OnTwoMonitors : public WaitingInTheBackground {
protected:
    OnTwoMonitors() : WaitingInTheBackground({{kWidth, kHeight}, {kWidth, kHeight}}) {}
};

struct Brightness {
    int brightest = 0;  // of any channel
    int colours = 0;
};

Brightness brightnessOf(const QImage& shot, const QRect& area)
{
    Brightness b;
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            b.brightest = std::max({b.brightest, qRed(p), qGreen(p), qBlue(p)});
            colours.insert(p);
        }
    b.colours = int(colours.size());
    return b;
}

}  // namespace

// The waiting program's own command line reaches the clock it shows.
TEST_F(OnTwoMonitors, TheClockShownObeysTheSettingsGivenToTheWaitingProgram)
{
    constexpr int kNightPercent = 10;
    // A night from an hour ago to an hour ahead.
    const QTime now = QTime::currentTime();
    const QString night = now.addSecs(-3600).toString(QStringLiteral("HH:mm")) + QLatin1Char('-') +
                          now.addSecs(3600).toString(QStringLiteral("HH:mm"));
    QProcess& waiter = wait(kProgram, QStringLiteral("2s"),
                            {QStringLiteral("--monitors"), QStringLiteral("primary-dark"), QStringLiteral("--quiet-hours"),
                             night, QStringLiteral("--night-brightness"), QString::number(kNightPercent)});
    const QRect first(0, 0, kWidth, kHeight), second(kWidth, 0, kWidth, kHeight);
    Brightness clock, dark;
    const bool shown = waitUntil(
        [&] {
            const QImage shot = x.screenshot();
            clock = brightnessOf(shot, first);
            dark = brightnessOf(shot, second);
            // The full picture's brightest white at a tenth, and a picture
            // rather than a fill.
            return dark.brightest == 0 && clock.brightest >= 15 && clock.brightest <= 255 * kNightPercent / 100 + 2 &&
                   clock.colours > 100;
        },
        40000, 300);
    EXPECT_TRUE(shown) << "brightest on the first head " << clock.brightest << " in " << clock.colours
                       << " colours, on the second " << dark.brightest << testing_support::describe(waiter);
    EXPECT_EQ(childrenOf(waiter.processId()).size(), 1u);
}
