// The system sound player against a real PulseAudio server with a null
// sink: what it plays is recorded from the sink's monitor.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>

#include "bells/pulse_server.h"
#include "bells/wav.h"
#include "runtime/qt/sound.h"
#include "support/deadline.h"
#include "support/param_name.h"

using namespace bells_test;

namespace {

constexpr double kHeard = 0.1;      // amplitude of a 0.5 tone that counts as heard
constexpr size_t kWindow = kRecordRate / 20;  // 50 ms

PulseServer* server = nullptr;

class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        server = new PulseServer;
        ASSERT_TRUE(server->start()) << server->error().toStdString();
        // The sound library reads this once, at its first contact.
        qputenv("PULSE_SERVER", server->address().toLocal8Bit());
    }
    void TearDown() override
    {
        delete server;
        server = nullptr;
    }
};

// Waits until the recording holds a 50 ms stretch of the tone; returns the
// sample index where it was found, or -1.
long long waitToHear(Recording& rec, double hz, int timeoutMs = 15000)
{
    QDeadlineTimer deadline(timeoutMs);
    size_t from = 0;
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        const std::vector<double> s = rec.samples();
        for (; from + kWindow <= s.size(); from += kWindow / 2)
            if (toneAmplitude(s, from, kWindow, hz, kRecordRate) > kHeard)
                return (long long)from;
    }
    return -1;
}

double loudestRms(const std::vector<double>& s)
{
    double best = 0;
    for (size_t from = 0; from + kWindow <= s.size(); from += kWindow)
        best = std::max(best, rms(s, from, from + kWindow));
    return best;
}

class Player : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(rec.start(*server));
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    Recording rec;
    std::unique_ptr<rt::SoundPlayer> player = rt::qt::makeSystemSoundPlayer();
};

}  // namespace

TEST_F(Player, PlaysAFileWithoutHoldingTheCaller)
{
    ASSERT_TRUE(writeTone(path("523.wav"), 523, 0.8));
    QElapsedTimer call;
    call.start();
    player->play(QString(path("523.wav")).toStdString(), "test tone");
    // Generous: the request only hands the path to the player's thread.
    EXPECT_LT(call.elapsed(), 200);
    EXPECT_GE(waitToHear(rec, 523), 0);
}

TEST_F(Player, ANewRequestStopsTheSoundStillPlaying)
{
    ASSERT_TRUE(writeTone(path("long440.wav"), 440, 5.0));
    ASSERT_TRUE(writeTone(path("short880.wav"), 880, 0.6));
    player->play(QString(path("long440.wav")).toStdString(), "test tone");
    ASSERT_GE(waitToHear(rec, 440), 0);
    player->play(QString(path("short880.wav")).toStdString(), "test tone");
    const long long second = waitToHear(rec, 880);
    ASSERT_GE(second, 0);
    QThread::msleep(1500);
    const std::vector<double> s = rec.stop();
    // Half a second after the new sound began the old one is gone (what
    // overlaps before that is the old stream's buffer); left alone it would
    // have gone on for seconds.
    int oldAfterNew = 0;
    for (size_t from = size_t(second) + kRecordRate / 2; from + kWindow <= s.size(); from += kWindow)
        oldAfterNew += toneAmplitude(s, from, kWindow, 440, kRecordRate) > kHeard;
    EXPECT_EQ(oldAfterNew, 0);
}

TEST_F(Player, AFileReplacedWhileRunningPlaysItsNewSound)
{
    const QString p = path("bell.wav");
    ASSERT_TRUE(writeTone(p, 523, 0.5));
    player->play(QString(p).toStdString(), "test tone");
    ASSERT_GE(waitToHear(rec, 523), 0);
    QThread::msleep(700);
    ASSERT_TRUE(writeTone(p, 784, 0.5));
    player->play(QString(p).toStdString(), "test tone");
    EXPECT_GE(waitToHear(rec, 784), 0);
}

namespace {

QString waitForClockStream(const PulseServer& pulse)
{
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (const QString s = pulse.clockStream(); !s.isEmpty())
            return s;
        QThread::msleep(50);
    }
    return {};
}

}  // namespace

TEST_F(Player, PlaysAnEventSoundNamedForTheClock)
{
    ASSERT_TRUE(writeTone(path("long.wav"), 440, 3.0));
    player->play(QString(path("long.wav")).toStdString(), "Ship's bells: noon");
    const QString stream = waitForClockStream(*server);
    ASSERT_FALSE(stream.isEmpty());
    EXPECT_TRUE(stream.contains(QStringLiteral("media.role = \"event\""))) << stream.toStdString();
    EXPECT_TRUE(stream.contains(QStringLiteral("media.name = \"Ship's bells: noon\""))) << stream.toStdString();
    EXPECT_TRUE(stream.contains(QStringLiteral("application.icon_name = \"shipclock\""))) << stream.toStdString();
    EXPECT_TRUE(stream.contains(QRegularExpression(QStringLiteral("Volume: .*/ *100% /")))) << stream.toStdString();
}

TEST(PlayerVolume, IsTheServersPercentageOnTheBellsOwnStream)
{
    // The server's cubic scale: half volume is about -18 dB.
    EXPECT_NEAR(rt::qt::volumeDecibels(50), -18.06, 0.01);
    EXPECT_DOUBLE_EQ(rt::qt::volumeDecibels(100), 0.0);

    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(writeTone(tone, 440, 3.0));
    for (int percent : {50, 25}) {
        auto player = rt::qt::makeSystemSoundPlayer(percent);
        player->play(QString(tone).toStdString(), "test tone");
        const QString stream = waitForClockStream(*server);
        EXPECT_TRUE(stream.contains(QRegularExpression(QStringLiteral("Volume: .*/ *%1% /").arg(percent)))) << stream.toStdString();
        player.reset();
        QThread::msleep(3200);  // lets the tone end, so that the next stream is the only one
    }
}

// The application takes its numeric locale from the user's environment; the
// sound library reads numbers under it. The bells ring at the set volume
// whatever that locale's decimal sign.
TEST(PlayerInTheUsersLocale, RingsAtTheSetVolumeWhateverTheDecimalSign)
{
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(writeTone(tone, 440, 2.0));
    for (const char* locale : {"ru_RU.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_NUMERIC, locale), nullptr) << locale << " is not installed";
        auto player = rt::qt::makeSystemSoundPlayer(30);
        player->play(QString(tone).toStdString(), "test tone");
        const QString stream = waitForClockStream(*server);
        EXPECT_TRUE(stream.contains(QRegularExpression(QStringLiteral("Volume: .*/ *30% /"))))
            << locale << ": " << stream.toStdString();
        player.reset();
        QThread::msleep(2200);  // lets the tone end, so that the next stream is the only one
    }
    std::setlocale(LC_NUMERIC, "C");
}

// A request the sound library refuses is told on standard error, once per
// kind of failure, with the file and the library's reason.
TEST_F(Player, TellsOnceWhyABellWasRefused)
{
    // More channels than the sound server takes.
    QByteArray wave = waveBytes(std::vector<double>(16000, 0.2), 44100);
    const quint16 channels = 40;
    qToLittleEndian(channels, wave.data() + 22);
    qToLittleEndian(quint32(44100 * 2 * channels), wave.data() + 28);
    qToLittleEndian(quint16(2 * channels), wave.data() + 32);
    ASSERT_TRUE(writeFile(path("crowded.wav"), wave));
    ASSERT_TRUE(writeTone(path("tone.wav"), 660, 0.5));

    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        player->play(QString(path("crowded.wav")).toStdString(), "test tone");
        QThread::msleep(700);
    }
    player->play(QString(path("tone.wav")).toStdString(), "test tone");
    const long long heard = waitToHear(rec, 660);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GE(heard, 0) << "a refused bell stopped the next one";
    const std::string line = "shipclock: the bell " + path("crowded.wav").toStdString() + " was not played: ";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(Player, AtVolumeZeroPlaysNothing)
{
    ASSERT_TRUE(writeTone(path("tone.wav"), 440, 1.0));
    auto silent = rt::qt::makeSystemSoundPlayer(0);
    silent->play(QString(path("tone.wav")).toStdString(), "test tone");
    QThread::msleep(2000);
    EXPECT_LT(loudestRms(rec.samples()), 0.01);
    EXPECT_TRUE(server->clockStream().isEmpty());
}

// The server goes away and a new one takes its place: the next bell is
// heard from the new one.
TEST(PlayerAndARestartedServer, RingsThroughTheNewServer)
{
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(writeTone(tone, 523, 0.8));
    PulseServer first;
    ASSERT_TRUE(first.start()) << first.error().toStdString();
    const QByteArray saved = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", first.address().toLocal8Bit());
    {
        Recording rec;
        ASSERT_TRUE(rec.start(first));
        auto player = rt::qt::makeSystemSoundPlayer();
        player->play(QString(tone).toStdString(), "test tone");
        EXPECT_GE(waitToHear(rec, 523), 0);
        rec.stop();

        // The same address, a new server.
        const QString address = first.address();
        first.stop();
        PulseServer second;
        ASSERT_TRUE(second.startAt(address)) << second.error().toStdString();
        Recording again;
        ASSERT_TRUE(again.start(second));
        player->play(QString(tone).toStdString(), "test tone");
        EXPECT_GE(waitToHear(again, 523), 0);
    }
    qputenv("PULSE_SERVER", saved);
}

namespace {

struct BadFile {
    const char* name;
    void (*make)(const QString& path);
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class PlayerIgnores : public Player, public ::testing::WithParamInterface<BadFile> {};

}  // namespace

TEST_P(PlayerIgnores, AnUnplayableFileAndPlaysItOnceMended)
{
    const QString p = path("bell.wav");
    GetParam().make(p);
    player->play(QString(p).toStdString(), "test tone");
    QThread::msleep(1000);
    EXPECT_LT(loudestRms(rec.samples()), 0.01);

    QDir(dir.path()).rmdir(QStringLiteral("bell.wav"));
    ASSERT_TRUE(writeTone(p, 660, 0.8));
    player->play(QString(p).toStdString(), "test tone");
    EXPECT_GE(waitToHear(rec, 660), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlayerIgnores,
    ::testing::Values(
        BadFile{"Missing", [](const QString&) {}},
        BadFile{"Empty", [](const QString& p) { writeFile(p, {}); }},
        BadFile{"Garbage", [](const QString& p) { writeFile(p, QByteArray(5000, '\x5a')); }},
        BadFile{"TextNamedWav", [](const QString& p) { writeFile(p, "RIFF but not really a wave file\n"); }},
        BadFile{"FloatWave",
                [](const QString& p) {
                    QByteArray b = waveBytes(std::vector<double>(22050, 0.0), 44100);
                    b[20] = 3;  // IEEE float
                    b[34] = 32;
                    writeFile(p, b);
                }},
        BadFile{"Directory", [](const QString& p) { QDir().mkpath(p); }}),
    testing_support::ParamName());

// The player in a program of its own, with a heartbeat every 100 ms: the
// heartbeat must keep its pace whatever state the sound server is in.
namespace {

struct ServerState {
    const char* name;
    enum { Running, None, Stalled } state;
};

void PrintTo(const ServerState& c, std::ostream* os) { *os << c.name; }

class PlayerKeepsTheLoopTicking : public ::testing::TestWithParam<ServerState> {};

}  // namespace

TEST_P(PlayerKeepsTheLoopTicking, WhateverTheServer)
{
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(writeTone(tone, 440, 1.0));
    PulseServer own;
    QString address = server->address();
    if (GetParam().state == ServerState::None)
        address = QStringLiteral("unix:") + dir.filePath(QStringLiteral("nobody-listens"));
    if (GetParam().state == ServerState::Stalled) {
        ASSERT_TRUE(own.start()) << own.error().toStdString();
        address = own.address();
        ::kill(pid_t(own.pid()), SIGSTOP);
    }
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), address);
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(BELLS_PLAY_PROBE),
                {QStringLiteral("3000"), QStringLiteral("100"), tone, QStringLiteral("1200"), tone});
    ASSERT_TRUE(probe.waitForStarted(10000));
    QByteArray out;
    QDeadlineTimer deadline(30000);
    while (!out.contains("max_call_us") && !deadline.hasExpired()) {
        probe.waitForReadyRead(500);
        out += probe.readAllStandardOutput();
    }
    if (GetParam().state == ServerState::Stalled)
        ::kill(pid_t(own.pid()), SIGCONT);  // lets the library's last word through, so the probe can exit
    EXPECT_TRUE(probe.waitForFinished(60000));
    out += probe.readAllStandardOutput();
    long long beats = 0, maxGap = 0, maxCallUs = 0;
    ASSERT_EQ(std::sscanf(out.constData(), "beats %lld\nmax_gap_ms %lld\nmax_call_us %lld", &beats, &maxGap, &maxCallUs), 3)
        << out.toStdString();
    EXPECT_GE(beats, 25);
    EXPECT_LT(maxGap, 500);
    EXPECT_LT(maxCallUs, 200000);
    EXPECT_EQ(probe.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(States, PlayerKeepsTheLoopTicking,
                         ::testing::Values(ServerState{"Running", ServerState::Running},
                                           ServerState{"NoServer", ServerState::None},
                                           ServerState{"StalledServer", ServerState::Stalled}),
                         testing_support::ParamName());

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::startDeadline();
    ::testing::AddGlobalTestEnvironment(new ServerEnvironment);
    return RUN_ALL_TESTS();
}
