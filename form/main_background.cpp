#include "form/main_background.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "bells/all_day_ringer.h"
#include "runtime/qt/background_lock.h"
#include "runtime/qt/idle_mutter.h"
#include "runtime/qt/idle_source.h"
#include "runtime/qt/services.h"
#include "runtime/qt/settings_file.h"
#include "runtime/qt/sound.h"
#include "runtime/qt/termination.h"

namespace {

void complain(const QString& text)
{
    std::fprintf(stderr, "shipclock: %s\n", qPrintable(text));
    std::fflush(stderr);
}

// The clock the waiting program shows: this same program, full screen,
// with the bells as settled here.
QStringList clockArguments(const bells::BellSettings& bells, bool bellsAllDay)
{
    QStringList args;
    if (!bells.enabled || bellsAllDay)
        args << QStringLiteral("--no-bells");
    args << QStringLiteral("--quiet-hours") << QString::fromStdString(bells.quietHours.text());
    args << QStringLiteral("--bell-volume") << QString::number(bells.volume);
    return args;
}

// The bells all day: one wake-up a second before each half-hour point and
// one on it, and sleep in between.
class BellsAllDay {
public:
    explicit BellsAllDay(const bells::BellSettings& settings)
        : player_(rt::makeSystemSoundPlayer(settings.volume)),
          ringer_(*player_, settings, rt::executableFolder())
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(int(bells::AllDayRinger::untilNextWake(clock_.now())));
    }

private:
    void tick() { timer_.start(int(ringer_.tick(clock_.now()))); }

    rt::QtClock clock_;
    std::unique_ptr<rt::SoundPlayer> player_;
    bells::AllDayRinger ringer_;
    QTimer timer_;
};

// The clock beside this program; this program itself where it is the clock.
QString clockProgram()
{
    const QString beside = QString::fromStdString(rt::executableFolder()) + QStringLiteral("/shipclock");
    return QFileInfo(beside).isExecutable() ? beside : rt::executableFile();
}

int wait(const background::BackgroundSettings& settings, const bells::BellSettings& bells)
{
    if (pid_t holder = 0; !rt::takeBackgroundLock(holder)) {
        std::printf("shipclock: the clock already waits in the background in this session (process %d)\n",
                    int(holder));
        return 0;
    }
    QString missing;
    const std::unique_ptr<rt::IdleSource> idle = rt::openIdleSource(missing);
    if (!idle) {
        complain(QStringLiteral("cannot tell when the desktop is idle: ") + missing);
        return 2;
    }

    QProcess clock;
    clock.setProgram(clockProgram());
    clock.setArguments(clockArguments(bells, settings.bellsAllDay));
    clock.setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(&clock, &QProcess::errorOccurred, [&clock](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            complain(QStringLiteral("cannot start the clock %1: %2").arg(clock.program(), clock.errorString()));
    });
    QObject::connect(&clock, &QProcess::finished, [](int code, QProcess::ExitStatus status) {
        if (status == QProcess::CrashExit)
            complain(QStringLiteral("the clock ended abnormally; waiting for the next idle period"));
        else if (code != 0)
            complain(QStringLiteral("the clock ended with exit code %1; waiting for the next idle period").arg(code));
    });

    idle->onIdle = [&clock] {
        // What holds a screen saver off holds the clock off.
        if (clock.state() == QProcess::NotRunning && !rt::sessionInhibitsIdleness())
            clock.start();
    };
    idle->onLost = [](const QString& why) {
        complain(why + QStringLiteral("; the session has ended"));
        QCoreApplication::exit(1);
    };
    if (QString error; !idle->watch(settings.idleSeconds * 1000, error)) {
        complain(QStringLiteral("%1 refused to watch for idleness: %2").arg(idle->name(), error));
        return 2;
    }
    std::unique_ptr<BellsAllDay> allDay;
    if (settings.bellsAllDay)
        allDay = std::make_unique<BellsAllDay>(bells);

    rt::endOnTermination([] { QCoreApplication::exit(0); });
    const int status = QCoreApplication::exec();
    // The shown clock goes with the program that showed it.
    if (clock.state() != QProcess::NotRunning) {
        clock.terminate();
        if (!clock.waitForFinished(3000))
            clock.kill();
    }
    return status;
}

}  // namespace

int runBackground(int argc, char** argv, const CommandLine& commandLine)
{
    const QCoreApplication core(argc, argv);
    const settings::Settings settled = settings::settle(
        rt::readSettingsFile(rt::settingsFilePath(), {settings::Part::Bells, settings::Part::Background}, complain),
        commandLine.settings);
    return wait(settled.background, settled.bells);
}
