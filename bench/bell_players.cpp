// Measures the two candidate bell players against a private PulseAudio
// server with a null sink: the clock's player (libcanberra) and Qt
// Multimedia's QSoundEffect. Each player is measured in a fresh process of
// its own, so that launch time and memory are its own.
//
//     bell_players                  both players, one after the other
//     bell_players --kind KIND      one player: canberra or qt
//
// Figures: how long from making the player to its first stream on the
// server, the memory the process gained by then and after ten more bells,
// the CPU time of the process per bell, and what a stalled (SIGSTOP) and a
// restarted server do to the bells. See docs/bell-player.md.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

#include "bells/pulse_server.h"
#include "bells/wav.h"
#include "qt_sound_player.h"
#include "runtime/qt/sound.h"

namespace {

constexpr int kBells = 10;
constexpr double kBellSeconds = 1.5;
constexpr int kBetweenBellsMs = 2000;
constexpr int kWaitForStreamMs = 8000;
constexpr int kStalledMs = 3000;

using bells_test::PulseServer;

long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

bool streamPlaying(const PulseServer& server)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("-s"), server.address(), QStringLiteral("list"),
                                          QStringLiteral("short"), QStringLiteral("sink-inputs")});
    pactl.waitForFinished(5000);
    return !pactl.readAllStandardOutput().trimmed().isEmpty();
}

// Milliseconds until a stream is on the server, or -1.
qint64 waitForStream(const PulseServer& server, int timeoutMs = kWaitForStreamMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (streamPlaying(server))
            return t.elapsed();
        QThread::msleep(5);
    }
    return -1;
}

void waitForSilence(const PulseServer& server)
{
    QElapsedTimer t;
    t.start();
    while (streamPlaying(server) && t.elapsed() < kWaitForStreamMs)
        QThread::msleep(20);
}

std::unique_ptr<rt::SoundPlayer> makePlayer(const QString& kind)
{
    return kind == QLatin1String("qt") ? makeQtSoundPlayer() : rt::qt::makeSystemSoundPlayer();
}

int measure(const QString& kind)
{
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("bell.wav"));
    bells_test::writeTone(tone, 523, kBellSeconds);
    auto server = std::make_unique<PulseServer>();
    if (!server->start()) {
        std::fprintf(stderr, "no sound server: %s\n", qPrintable(server->error()));
        return 1;
    }
    qputenv("PULSE_SERVER", server->address().toLocal8Bit());
    const std::string name = "bench bell";

    const long rssBefore = statusKb("VmRSS:");
    QElapsedTimer launch;
    launch.start();
    auto player = makePlayer(kind);
    player->play(tone.toStdString(), name);
    const qint64 firstStreamMs = waitForStream(*server);
    const qint64 launchMs = firstStreamMs < 0 ? -1 : launch.elapsed();
    waitForSilence(*server);
    const long rssFirst = statusKb("VmRSS:");

    const double cpuBefore = cpuMs();
    for (int i = 0; i < kBells; ++i) {
        player->play(tone.toStdString(), name);
        QThread::msleep(kBetweenBellsMs);
    }
    const double cpuPerBell = (cpuMs() - cpuBefore) / kBells;
    const long rssAfter = statusKb("VmRSS:");

    // A stalled server: the request must not hold the caller, and the bell
    // is wanted once the server is back.
    ::kill(pid_t(server->pid()), SIGSTOP);
    QElapsedTimer call;
    call.start();
    player->play(tone.toStdString(), name);
    const qint64 stalledCallUs = call.nsecsElapsed() / 1000;
    QThread::msleep(kStalledMs);
    ::kill(pid_t(server->pid()), SIGCONT);
    const qint64 afterStall = waitForStream(*server);
    waitForSilence(*server);

    // A restarted server at the same address.
    const QString address = server->address();
    server->stop();
    QThread::msleep(200);
    player->play(tone.toStdString(), name);  // meets the server gone
    QThread::msleep(500);
    PulseServer restarted;
    if (!restarted.startAt(address)) {
        std::fprintf(stderr, "no restarted server: %s\n", qPrintable(restarted.error()));
        return 1;
    }
    player->play(tone.toStdString(), name);
    const qint64 afterRestart = waitForStream(restarted);

    std::printf("%-9s first_bell_ms %lld  rss_kb_first %ld  rss_kb_after_%d %ld  cpu_ms_per_bell %.2f  "
                "threads %ld  stalled_call_us %lld  bell_after_stall %s  bell_after_restart %s\n",
                qPrintable(kind), launchMs, rssFirst - rssBefore, kBells, rssAfter - rssBefore, cpuPerBell,
                statusKb("Threads:"), stalledCallUs, afterStall >= 0 ? "yes" : "no", afterRestart >= 0 ? "yes" : "no");
    std::fflush(stdout);
    player.release();  // a player stuck on the server is left behind, as the clock does
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--kind"))
        return measure(args[2]);
    for (const char* kind : {"canberra", "qt"}) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(app.applicationFilePath(), {QStringLiteral("--kind"), QString::fromLatin1(kind)});
        one.waitForFinished(120000);
    }
    return 0;
}
