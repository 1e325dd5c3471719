/*
 * Holds the session's background lock, listens for the desktop going idle and then runs the clock
 * as a child process, unless idleness is inhibited. After set-up the work is done by callbacks in
 * the event loop, until one of them calls WindowlessApp::exit. The status is 0 on termination or
 * when another process already waits, 1 when the idle source is lost, and 2 when idleness cannot
 * be watched.
 */
#include "form/main_background.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bells/all_day_ringer.h"
#include "runtime/qt/app.h"
#include "runtime/qt/background_lock.h"
#include "runtime/qt/child_program.h"
#include "runtime/qt/idle_mutter.h"
#include "runtime/qt/idle_source.h"
#include "runtime/qt/program_file.h"
#include "runtime/qt/services.h"
#include "runtime/qt/settings_store.h"
#include "runtime/qt/sound.h"
#include "runtime/qt/termination.h"
#include "runtime/qt/wake_up.h"

namespace {

void complain(const std::string& text)
{
    std::fprintf(stderr, "shipclock: %s\n", text.c_str());
    std::fflush(stderr);
}

// The clock the waiting program shows: this same program, full screen,
// with the bells as settled here.
std::vector<std::string> clockArguments(const bells::BellSettings& bells, bool bellsAllDay)
{
    std::vector<std::string> args;
    // Silenced also when this process strikes the bells itself, or they would sound twice.
    if (!bells.enabled || bellsAllDay)
        args.push_back("--no-bells");
    // Given even with --no-bells, because the clock also sets its night brightness by the quiet
    // hours.
    args.insert(args.end(), {"--quiet-hours", bells.quietHours.text()});
    args.insert(args.end(), {"--bell-volume", std::to_string(bells.volume)});
    return args;
}

// The bells all day: one wake-up a second before each half-hour point and
// one on it, and sleep in between.
class BellsAllDay {
public:
    explicit BellsAllDay(const bells::BellSettings& settings)
        : player_(rt::makeSystemSoundPlayer(settings.volume)),
          ringer_(*player_, settings, rt::executableFolder()),
          wakeUp_([this] { wakeUp_.start(int(ringer_.tick(clock_.now()))); })
    {
        // Arms the first wake-up; after it, each callback starts the next with the delay that tick
        // returns.
        wakeUp_.start(int(bells::AllDayRinger::untilNextWake(clock_.now())));
    }

private:
    // The order matters: ringer_ is built from *player_, and wakeUp_ comes last so that it is
    // destroyed before the clock_ and ringer_ its callback uses.
    rt::QtClock clock_;
    std::unique_ptr<rt::SoundPlayer> player_;
    bells::AllDayRinger ringer_;
    rt::QtWakeUp wakeUp_;
};

// The clock beside this program; this program itself where it is the clock.
std::string clockProgram()
{
    const std::string beside = rt::executableFolder() + "/shipclock";
    return ::access(beside.c_str(), X_OK) == 0 ? beside : rt::executableFile();
}

int wait(const background::BackgroundSettings& settings, const bells::BellSettings& bells)
{
    // Taken before anything else, so that a second start leaves without watching or striking; that
    // counts as success.
    if (pid_t holder = 0; !rt::takeBackgroundLock(holder)) {
        std::printf("shipclock: the clock already waits in the background in this session (process %d)\n",
                    int(holder));
        return 0;
    }
    std::string missing;
    const std::unique_ptr<rt::IdleSource> idle = rt::openIdleSource(missing);
    if (!idle) {
        complain("cannot tell when the desktop is idle: " + missing);
        return 2;
    }

    rt::ChildProgram clock(clockProgram(), clockArguments(bells, settings.bellsAllDay));
    clock.onFailedToStart = [&clock](const std::string& why) {
        complain("cannot start the clock " + clock.program() + ": " + why);
    };
    clock.onEnded = [](bool crashed, int code) {
        if (crashed)
            complain("the clock ended abnormally; waiting for the next idle period");
        else if (code != 0)
            complain("the clock ended with exit code " + std::to_string(code) + "; waiting for the next idle period");
    };

    // A notice skipped here is not kept: the clock waits for the next one.
    idle->onIdle = [&clock] {
        // What holds a screen saver off holds the clock off.
        if (!clock.running() && !rt::sessionInhibitsIdleness())
            clock.start();
    };
    idle->onLost = [](const std::string& why) {
        complain(why + "; the session has ended");
        rt::WindowlessApp::exit(1);
    };
    // The handlers are set before the watch begins, so an early notice finds them. Seconds become
    // milliseconds: 300 gives 300000.
    if (std::string error; !idle->watch(settings.idleSeconds * 1000, error)) {
        complain(idle->name() + " refused to watch for idleness: " + error);
        return 2;
    }
    std::unique_ptr<BellsAllDay> allDay;
    if (settings.bellsAllDay)
        allDay = std::make_unique<BellsAllDay>(bells);

    // Termination ends the event loop and not the process at once, so that the child is still
    // stopped below.
    rt::endOnTermination([] { rt::WindowlessApp::exit(0); });
    const int status = rt::WindowlessApp::exec();
    // The shown clock goes with the program that showed it.
    clock.stop(3000);
    return status;
}

}  // namespace

int runBackground(int argc, char** argv, const CommandLine& commandLine)
{
    const rt::WindowlessApp app(argc, argv);
    // Only the two parts used here are read from the user's file; the command line's settings win
    // over them.
    const settings::Settings settled = settings::settle(
        rt::readUserSettings({settings::Part::Bells, settings::Part::Background}, complain), commandLine.settings);
    return wait(settled.background, settled.bells);
}
