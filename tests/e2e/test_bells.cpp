// The real program rings its bells through a real PulseAudio server: with
// its clock set by faketime a few seconds before a half-hour point, the
// sink's monitor hears the point's file, told apart by its tone. Without a
// sound server, or with one that stalls, the clock goes on untroubled.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>

#include "bells/pulse_server.h"
#include "bells/tone_files.h"
#include "bells/wav.h"
#include "support/param_name.h"
#include "support/process_report.h"
#include "support/xsession.h"

using namespace bells_test;
using testing_support::XSession;
using testing_support::waitUntil;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);


// A copy of the program in a folder of its own, with a sound folder of
// tones beside it: the program finds its sounds beside its real file.
QString installWithTones(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/sound"));
    const QString program = folder + QStringLiteral("/shipclock");
    if (!QFile::copy(kProgram, program))
        return {};
    QFile::setPermissions(program, QFile::permissions(kProgram));
    if (!writeToneFiles(folder + QStringLiteral("/sound"), 1.5))
        return {};
    return program;
}

// The clock's own audience writes a decimal comma; the bells must ring
// whatever the user's locale says of numbers.
const QString kRussian = QStringLiteral("ru_RU.UTF-8");

QProcessEnvironment soundEnvironment(const QString& pulseServer, const QString& locale = kRussian)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PULSE_SERVER"), pulseServer);
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    return env;
}

QProcess& launchAt(XSession& x, const QString& program, const QString& moment, const QString& pulseServer,
                   const QString& locale = kRussian)
{
    return x.launchAt(moment, program, {}, soundEnvironment(pulseServer, locale));
}

// Waits until the recording holds a bell; returns what was heard by then.
bool waitForABell(Recording& rec, std::vector<double>& heard, int timeoutMs, double level = 0.05)
{
    return waitUntil([&] {
        heard = rec.samples();
        return rms(loudestWindow(heard, kRecordRate / 20)) > level;
    }, timeoutMs, 200);
}


// How many pixels changed between two screenshots.
int changedPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

struct PointCase {
    const char* name;
    const char* moment;  // a few seconds before the point
    int file;
    const char* locale;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class BellsRing : public ::testing::TestWithParam<PointCase> {};

}  // namespace

TEST_P(BellsRing, ThePointsFileThroughTheSoundServer)
{
    Listening listening;
    ASSERT_EQ(listening.start(), QString());
    PulseServer& server = listening.server;
    Recording& rec = listening.rec;
    QTemporaryDir dir;
    const QString program = installWithTones(dir.filePath(QStringLiteral("clock")));
    ASSERT_FALSE(program.isEmpty());
    XSession x;
    QProcess& clock = launchAt(x, program, QString::fromLatin1(GetParam().moment), server.address(),
                               QString::fromLatin1(GetParam().locale));

    std::vector<double> heard;
    ASSERT_TRUE(waitForABell(rec, heard, 40000))
        << "no sound reached the sink; program output: " << testing_support::describe(clock);
    // Let the tone play out, and a few seconds more: the point strikes once.
    QThread::msleep(4000);
    heard = rec.stop();
    EXPECT_EQ(fileHeard(heard), GetParam().file);
    size_t loudWindows = 0;
    for (size_t from = 0; from + kRecordRate / 20 <= heard.size(); from += kRecordRate / 20)
        loudWindows += rms(heard, from, from + kRecordRate / 20) > 0.05;
    EXPECT_LE(loudWindows, 1.5 * 20 + 4) << "more than one tone's worth of sound";
    EXPECT_EQ(clock.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Points, BellsRing,
                         ::testing::Values(PointCase{"Noon", "2026-12-12 11:59:54", 9, "ru_RU.UTF-8"},
                                           PointCase{"HalfPastTwo", "2026-12-12 14:29:54", 5, "ru_RU.UTF-8"},
                                           PointCase{"HalfPastMidnightInGerman", "2026-12-12 00:29:54", 1,
                                                     "de_DE.UTF-8"},
                                           PointCase{"FourInEnglish", "2026-12-12 15:59:54", 8, "en_US.UTF-8"}),
                         testing_support::ParamName());

namespace {

struct BrokenServer {
    const char* name;
    bool stalled;  // else there is none
};

void PrintTo(const BrokenServer& c, std::ostream* os) { *os << c.name; }

class BellsWithoutAServer : public ::testing::TestWithParam<BrokenServer> {};

}  // namespace

TEST_P(BellsWithoutAServer, LeaveTheClockRunning)
{
    QTemporaryDir dir;
    const QString program = installWithTones(dir.filePath(QStringLiteral("clock")));
    ASSERT_FALSE(program.isEmpty());
    PulseServer stalled;
    QString address = QStringLiteral("unix:") + dir.filePath(QStringLiteral("nobody-listens"));
    if (GetParam().stalled) {
        ASSERT_TRUE(stalled.start()) << stalled.error().toStdString();
        address = stalled.address();
        ::kill(pid_t(stalled.pid()), SIGSTOP);
    }
    XSession x;
    QProcess& clock = launchAt(x, program, QStringLiteral("2026-12-12 11:59:54"), address);
    x.waitForSettledScreen();
    // Through the noon point and after it, the hands keep moving.
    QThread::msleep(6500);
    QImage before = x.screenshot();
    for (int i = 0; i < 3; ++i) {
        QThread::msleep(1100);
        const QImage after = x.screenshot();
        EXPECT_GT(changedPixels(before, after), 20) << "the hands stood still, look " << i;
        before = after;
    }
    EXPECT_EQ(clock.state(), QProcess::Running);
    if (GetParam().stalled) {
        ::kill(pid_t(stalled.pid()), SIGCONT);
    } else {
        // The bell that could not be played is named once, with the reason.
        const QString line = QStringLiteral("shipclock: the bell %1/sound/9.wav was not played: ")
                                 .arg(QFileInfo(program).absolutePath());
        QString said;
        waitUntil([&] {
            clock.waitForReadyRead(100);
            said += QString::fromLocal8Bit(clock.readAll());
            return said.contains(line);
        }, 5000, 100);
        EXPECT_EQ(said.count(line), 1) << said.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, BellsWithoutAServer,
                         ::testing::Values(BrokenServer{"NoServer", false}, BrokenServer{"StalledServer", true}),
                         testing_support::ParamName());

// The watch system and the New Year's bells, heard through the sound server
// under the clock's own locale: the dog watches count the last dog watch
// afresh where the continuous count goes on; at the New Year's midnight the
// eight bells' sound plays twice, the second right after the first, and at
// any other midnight once.
namespace {

constexpr double kToneSeconds = 1.5;

struct WatchCase {
    const char* name;
    const char* moment;  // a few seconds before the point
    QStringList args;
    int file;
    int times;  // how many tones in a row
};

void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class BellsOfTheWatch : public ::testing::TestWithParam<WatchCase> {};

}  // namespace

TEST_P(BellsOfTheWatch, ThePointsFileAsOftenAsItIsStruck)
{
    const WatchCase& c = GetParam();
    Listening listening;
    ASSERT_EQ(listening.start(), QString());
    QTemporaryDir dir;
    const QString program = installWithTones(dir.filePath(QStringLiteral("clock")));
    ASSERT_FALSE(program.isEmpty());
    XSession x;
    QProcessEnvironment env = soundEnvironment(listening.server.address());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    QProcess& clock = x.launchAt(QString::fromLatin1(c.moment), program, c.args, env);

    Recording& rec = listening.rec;
    const bool rang = waitUntil([&] { return rms(loudestWindow(rec.samples(), kRecordRate / 20)) > 0.05; },
                                40000, 200);
    ASSERT_TRUE(rang) << "no sound reached the sink; program output: " << testing_support::describe(clock);
    // Every tone played out, and a few seconds more.
    const std::vector<double> heard = recordFor(rec, int(c.times * kToneSeconds * 1000) + 4000);
    // The second right after the first: no more than a moment of silence.
    EXPECT_TRUE(tonesInARow(heard, c.file, c.times, kToneSeconds, 300));
    EXPECT_EQ(clock.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Watches, BellsOfTheWatch,
    ::testing::Values(
        WatchCase{"DogHalfPastSix", "2026-12-12 18:29:54", {QStringLiteral("--watches"), QStringLiteral("dog")}, 1, 1},
        WatchCase{"DogSeven", "2026-12-12 18:59:54", {QStringLiteral("--watches"), QStringLiteral("dog")}, 2, 1},
        WatchCase{"DogHalfPastSeven", "2026-12-12 19:29:54", {QStringLiteral("--watches"), QStringLiteral("dog")}, 3, 1},
        WatchCase{"DogEight", "2026-12-12 19:59:54", {QStringLiteral("--watches"), QStringLiteral("dog")}, 8, 1},
        WatchCase{"ContinuousHalfPastSix", "2026-12-12 18:29:54", {}, 5, 1},
        WatchCase{"ContinuousSeven", "2026-12-12 18:59:54", {QStringLiteral("--watches=continuous")}, 6, 1},
        WatchCase{"ContinuousHalfPastSeven", "2026-12-12 19:29:54", {}, 7, 1},
        WatchCase{"ContinuousEight", "2026-12-12 19:59:54", {}, 8, 1},
        WatchCase{"NewYear", "2026-12-31 23:59:54", {QStringLiteral("--new-year-bells")}, 8, 2},
        WatchCase{"AnotherMidnight", "2026-12-30 23:59:54", {QStringLiteral("--new-year-bells")}, 8, 1}),
    testing_support::ParamName());

// The user's settings, from the command line and from the settings file,
// through the real program and the real sound server: silence where they
// ask for it, and a bell on the clock's own named stream otherwise.
namespace {

struct SettingsCase {
    const char* name;
    QStringList args;
    const char* file;  // the settings file's contents, or nullptr for none
    bool rings;
    int percent = 100;  // the volume of the clock's stream, where it rings
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class BellsObey : public ::testing::TestWithParam<SettingsCase> {};

}  // namespace

TEST_P(BellsObey, TheUsersSettingsAtNoon)
{
    PulseServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    QTemporaryDir dir;
    const QString program = installWithTones(dir.filePath(QStringLiteral("clock")));
    ASSERT_FALSE(program.isEmpty());
    const QString config = dir.filePath(QStringLiteral("config"));
    const QString file = config + QStringLiteral("/shipclock/shipclock.conf");
    if (GetParam().file) {
        QDir().mkpath(config + QStringLiteral("/shipclock"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().file);
    }
    const QByteArray before = GetParam().file ? QByteArray(GetParam().file) : QByteArray();
    Recording rec;
    ASSERT_TRUE(rec.start(server));
    XSession x;
    QProcessEnvironment env = soundEnvironment(server.address());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    QProcess& clock = x.launchAt(QStringLiteral("2026-12-12 11:59:55"), program, GetParam().args, env);

    QString stream;
    const bool rang = waitUntil([&] {
        if (stream.isEmpty())
            stream = server.clockStream();
        const std::vector<double> heard = rec.samples();
        // Quiet enough to hear a bell at 30 % (-31 dB), where silence
        // records nothing at all.
        return !stream.isEmpty() && rms(loudestWindow(heard, kRecordRate / 20)) > 0.003;
    }, GetParam().rings ? 40000 : 14000, 50);
    EXPECT_EQ(rang, GetParam().rings) << testing_support::describe(clock);
    EXPECT_EQ(clock.state(), QProcess::Running);
    if (GetParam().rings) {
        EXPECT_TRUE(stream.contains(QStringLiteral("media.role = \"event\""))) << stream.toStdString();
        EXPECT_TRUE(stream.contains(QStringLiteral("media.name = \"Ship's bells: noon\""))) << stream.toStdString();
        EXPECT_TRUE(stream.contains(QStringLiteral("application.icon_name = \"shipclock\""))) << stream.toStdString();
        EXPECT_TRUE(stream.contains(QRegularExpression(QStringLiteral("Volume: .*/ *%1% /").arg(GetParam().percent))))
            << stream.toStdString();
    }
    // The clock reads the file and never writes it.
    if (GetParam().file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        EXPECT_EQ(QDir(config + QStringLiteral("/shipclock")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    } else {
        // (The sound library may keep a cookie of its own under the folder.)
        EXPECT_FALSE(QDir(config + QStringLiteral("/shipclock")).exists());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BellsObey,
    ::testing::Values(
        SettingsCase{"NoBells", {QStringLiteral("--no-bells")}, nullptr, false},
        SettingsCase{"QuietHoursAroundNoon", {QStringLiteral("--quiet-hours"), QStringLiteral("11:00-13:00")}, nullptr, false},
        SettingsCase{"DisabledInTheFile", {}, "[Bells]\nEnabled=false\n", false},
        SettingsCase{"TheCommandLineWinsOverTheFile", {QStringLiteral("--quiet-hours"), QStringLiteral("00:00-00:00")},
                     "[Bells]\nQuietHours=11:30-12:30\n", true},
        SettingsCase{"QuietHoursAtNight", {QStringLiteral("--quiet-hours"), QStringLiteral("22:00-07:00")}, nullptr, true},
        SettingsCase{"HalfVolume", {QStringLiteral("--bell-volume"), QStringLiteral("50")}, nullptr, true, 50},
        SettingsCase{"ThirtyPercentInTheFile", {}, "[Bells]\nVolume=30\n", true, 30},
        SettingsCase{"AGarbageFileStillRings", {}, "\x01\x02 not = [an ini\xff\xfe file\n\x00\x7f", true}),
    testing_support::ParamName());

// The settings window's "Strike a bell", as a user reaches it from the
// keyboard, rings the first bell of the watch through the real server: in
// the clock's own language and in a decimal-comma one, and in English.
TEST(BellsFromTheSettingsWindow, StrikeABellInEveryLocale)
{
    const struct {
        const char* locale;
        const char* title;
    } cases[] = {
        {"ru_RU.UTF-8", "Настройки морских часов"},
        {"de_DE.UTF-8", "Ship Clock Settings"},
        {"en_US.UTF-8", "Ship Clock Settings"},
    };
    QTemporaryDir dir;
    const QString program = installWithTones(dir.filePath(QStringLiteral("clock")));
    ASSERT_FALSE(program.isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        PulseServer server;
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        Recording rec;
        ASSERT_TRUE(rec.start(server));
        XSession x;
        QProcessEnvironment env = soundEnvironment(server.address(), QString::fromLatin1(c.locale));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        QProcess& settings = x.launch(program, {QStringLiteral("--settings")}, env);
        const qulonglong window = x.findWindow(QString::fromUtf8(c.title));
        ASSERT_NE(window, 0u) << testing_support::describe(settings);
        // From the bells' box, past quiet hours and the volume, to the bell.
        ASSERT_TRUE(x.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)}));
        ASSERT_TRUE(x.xdotool({QStringLiteral("key"), QStringLiteral("--window"), QString::number(window),
                               QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                               QStringLiteral("space")}));
        std::vector<double> heard;
        ASSERT_TRUE(waitForABell(rec, heard, 20000)) << testing_support::describe(settings);
        QThread::msleep(2000);
        EXPECT_EQ(fileHeard(rec.stop()), 1);
        EXPECT_EQ(settings.state(), QProcess::Running);
    }
}

// The command line answers without any display.
TEST(CommandLineWithoutADisplay, AnswersHelpVersionAndMistakes)
{
    const struct {
        QStringList args;
        int exitCode;
        const char* out;  // expected in standard output
        const char* err;  // expected as the whole of standard error
    } cases[] = {
        {{QStringLiteral("--version")}, 0, "shipclock 1.1.0.14\n", ""},
        {{QStringLiteral("--help")}, 0, "--bell-volume <PERCENT>", ""},
        {{QStringLiteral("-root"), QStringLiteral("--frobnicate")}, 2, "",
         "shipclock: unknown option --frobnicate; see shipclock --help\n"},
        {{QStringLiteral("--bell-volume"), QStringLiteral("101")}, 2, "",
         "shipclock: --bell-volume takes a whole percentage from 0 to 100, not \"101\"; see shipclock --help\n"},
        {{QStringLiteral("--background"), QStringLiteral("--idle-after"), QStringLiteral("0")}, 2, "",
         "shipclock: --idle-after takes whole minutes, or whole seconds with an s (90s), more than none and at most "
         "a day, not \"0\"; see shipclock --help\n"},
        {{QStringLiteral("--background")}, 2, "",
         "shipclock: cannot tell when the desktop is idle: no desktop session: neither WAYLAND_DISPLAY nor DISPLAY "
         "is set\n"},
    };
    for (const auto& c : cases) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(kProgram, c.args);
        ASSERT_TRUE(p.waitForFinished(10000));
        const QString what = c.args.join(QLatin1Char(' '));
        EXPECT_EQ(p.exitCode(), c.exitCode) << what.toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardOutput()).contains(QString::fromUtf8(c.out)))
            << what.toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardError()).toStdString(), c.err) << what.toStdString();
    }
}
