// What every program needs of its system, whether it shows windows or not:
// the local clock, the sound server, timed wake-ups of the event loop and
// the program's own file. A program without windows (the waiting program,
// the bells all day) makes its backend's system alone, and so loads nothing
// of the windows' libraries; a program with windows has it as part of its
// platform (platform.h).
#pragma once

#include <memory>
#include <string>

#include "runtime/services.h"

namespace rt {

class Scheduler;

// A single-shot wake-up of the event loop: the system timer under the
// scheduler.
class WakeUp {
public:
    virtual ~WakeUp() = default;
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
};

class System {
public:
    virtual ~System() = default;

    // The system's local clock.
    virtual Clock& clock() = 0;
    // A player of the system's sound at `volumePercent` of full volume (0
    // plays nothing).
    virtual std::unique_ptr<SoundPlayer> makeSoundPlayer(int volumePercent) = 0;
    // The one scheduler of every form's timers and every other wake-up, over
    // one wake-up of the platform's.
    virtual Scheduler& scheduler() = 0;
    // The program's file, and its folder with no trailing separator, in
    // UTF-8.
    virtual std::string programFile() = 0;
    virtual std::string programFolder() = 0;
};

}  // namespace rt
