#include "programs/linux/background/background.h"

#include <QCoreApplication>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bells/all_day_ringer.h"
#include "programs/linux/background/child_program.h"
#include "programs/linux/background/clock_arguments.h"
#include "programs/linux/background/desktop_watch.h"
#include "programs/linux/background/idle_mutter.h"
#include "programs/linux/background/idle_source.h"
#include "programs/linux/background_lock.h"
#include "programs/linux/session_lock.h"
#include "programs/linux/desktop_settings.h"
#include "programs/linux/settings_store.h"
#include "programs/linux/termination.h"
#include "runtime/qt/system.h"
#include "runtime/scheduler.h"

namespace programs::background {

namespace {

void complain(const std::string& text)
{
    std::fprintf(stderr, "shipclock: %s\n", text.c_str());
    std::fflush(stderr);
}

// The bells all day: one wake-up a second before each half-hour point and
// one on it, and sleep in between.
class BellsAllDay {
public:
    BellsAllDay(rt::System& system, const settings::BellSettings& settings)
        : clock_(system.clock()),
          player_(system.makeSoundPlayer(settings.volume)),
          ringer_(*player_, settings, system.programFolder()),
          wakeUp_(system.scheduler().makeWakeUp([this] { wakeUp_->start(int(ringer_.tick(clock_.now()))); }))
    {
        wakeUp_->start(int(bells::AllDayRinger::untilNextWake(clock_.now())));
    }

private:
    rt::Clock& clock_;
    std::unique_ptr<rt::SoundPlayer> player_;
    bells::AllDayRinger ringer_;
    std::unique_ptr<rt::WakeUp> wakeUp_;
};

// The clock beside this program; this program itself where it is the clock.
std::string clockProgram(rt::System& system)
{
    const std::string beside = system.programFolder() + "/shipclock";
    return ::access(beside.c_str(), X_OK) == 0 ? beside : system.programFile();
}

// The session's idle source, watching for `seconds` of idleness to start
// the clock; nullptr, with why, when there is none or it refuses.
std::unique_ptr<IdleSource> watchIdleness(int seconds, ChildProgram& clock, std::string& error)
{
    std::string missing;
    std::unique_ptr<IdleSource> idle = openIdleSource(missing);
    if (!idle) {
        error = "cannot tell when the desktop is idle: " + missing;
        return nullptr;
    }
    idle->onIdle = [&clock, seconds] {
        // What holds a screen saver off holds the clock off; and a clock
        // under the desktop's lock screen would meet the user after the
        // unlock, to lock the session again on its dismissal.
        if (!clock.running() && !sessionInhibitsIdleness() && !programs::desktop::sessionLocked())
            clock.start(kIdleSecondsVariable, std::to_string(seconds));
    };
    idle->onLost = [](const std::string& why) {
        complain(why + "; the session has ended");
        QCoreApplication::exit(1);
    };
    if (std::string why; !idle->watch(seconds * 1000, why)) {
        error = idle->name() + " refused to watch for idleness: " + why;
        return nullptr;
    }
    return idle;
}

// Says each of the desktop's odd settings once, however often they are read.
void complainOnce(const std::string& text)
{
    static std::set<std::string> said;
    if (said.insert(text).second)
        complain(text);
}

// The idleness the clock waits for: the user's, or a little before the
// desktop would dim, blank or lock the screens, as its settings say now.
int idleSecondsNow(const settings::BackgroundSettings& settings)
{
    if (settings.idleSeconds)
        return *settings.idleSeconds;
    return programs::desktop::idleSecondsBefore(programs::desktop::readDesktopTimes(complainOnce));
}

int wait(rt::System& system, const settings::BackgroundSettings& settings, const settings::BellSettings& bells,
         const std::vector<std::string>& clockArgs)
{
    if (pid_t holder = 0; !programs::desktop::takeBackgroundLock(holder)) {
        std::printf("shipclock: the clock already waits in the background in this session (process %d)\n",
                    int(holder));
        return 0;
    }

    programs::background::ChildProgram clock(clockProgram(system), clockArgs);
    clock.onFailedToStart = [&clock](const std::string& why) {
        complain("cannot start the clock " + clock.program() + ": " + why);
    };
    clock.onEnded = [](bool crashed, int code) {
        if (crashed)
            complain("the clock ended abnormally; waiting for the next idle period");
        else if (code != 0)
            complain("the clock ended with exit code " + std::to_string(code) + "; waiting for the next idle period");
    };

    int idleSeconds = idleSecondsNow(settings);
    std::string error;
    std::unique_ptr<programs::background::IdleSource> idle = watchIdleness(idleSeconds, clock, error);
    if (!idle) {
        complain(error);
        return 2;
    }
    // Where the idle time follows the desktop's, a change in the desktop's
    // settings has the session's idle source opened afresh for the new time.
    std::unique_ptr<programs::background::DesktopWatch> desktop;
    if (!settings.idleSeconds) {
        desktop = std::make_unique<programs::background::DesktopWatch>();
        desktop->onChanged = [&] {
            const int now = idleSecondsNow(settings);
            if (now == idleSeconds)
                return;
            std::string why;
            if (auto source = watchIdleness(now, clock, why)) {
                idle = std::move(source);
                idleSeconds = now;
            } else {
                complain(why + "; the idle time stays " + std::to_string(idleSeconds) + " s");
            }
        };
    }
    std::unique_ptr<BellsAllDay> allDay;
    if (settings.bellsAllDay)
        allDay = std::make_unique<BellsAllDay>(system, bells);

    programs::desktop::endOnTermination([] { QCoreApplication::exit(0); });
    const int status = QCoreApplication::exec();
    // The shown clock goes with the program that showed it.
    clock.stop(3000);
    return status;
}

}  // namespace

int runBackground(int argc, char** argv, const programs::desktop::CommandLine& commandLine)
{
    QCoreApplication app(argc, argv);
    rt::qt::QtSystem system;
    const settings::Settings settled = settings::settle(
        programs::desktop::readUserSettings({settings::Part::Bells, settings::Part::Background}, complain), commandLine.settings);
    return wait(system, settled.background, settled.bells, clockArguments(commandLine, settled.background.bellsAllDay));
}

}  // namespace programs::background
