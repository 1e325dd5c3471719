// Runs the system sound player in an event loop with a 100 ms heartbeat,
// makes the requests it is given at the given times, and reports how long
// each request held the caller and how steadily the heartbeat kept coming.
//
//     bells_play_probe RUN_MS [AT_MS PATH]...
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "runtime/qt/sound.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s RUN_MS [AT_MS PATH]...\n", argv[0]);
        return 2;
    }
    const int runMs = std::atoi(argv[1]);
    std::unique_ptr<rt::SoundPlayer> player = rt::qt::makeSystemSoundPlayer();

    QElapsedTimer clock;
    clock.start();
    qint64 lastBeat = 0, maxGap = 0, beats = 0, maxCallUs = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        maxGap = std::max(maxGap, now - lastBeat);
        lastBeat = now;
        ++beats;
    });
    heartbeat.start(100);

    for (int i = 2; i + 1 < argc; i += 2) {
        const QString path = QString::fromLocal8Bit(argv[i + 1]);
        QTimer::singleShot(std::atoi(argv[i]), [&, path] {
            QElapsedTimer call;
            call.start();
            player->play(QString(path).toStdString(), "probe");
            maxCallUs = std::max(maxCallUs, call.nsecsElapsed() / 1000);
        });
    }
    QTimer::singleShot(runMs, [&] { app.quit(); });
    app.exec();
    std::printf("beats %lld\nmax_gap_ms %lld\nmax_call_us %lld\n", beats, maxGap, maxCallUs);
    std::fflush(stdout);  // the test waits for this before it resumes a stalled server
    player.reset();
    // Ends as the program does. Running the sound library's own clean-up
    // at exit races its server thread, which may still be busy with the
    // last stream after a stalled server has come back, and aborts.
    std::fflush(nullptr);
    std::_Exit(0);
}
