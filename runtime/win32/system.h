// The system on Win32: the local clock, PlaySoundW, the scheduler over one
// Windows timer and the program's file. The bells all day make it by
// themselves, with no window of the forms; Win32Platform gives it to the
// screen saver as part of the platform.
#pragma once

#include <memory>
#include <string>

#include "runtime/scheduler.h"
#include "runtime/system.h"
#include "runtime/win32/services.h"

namespace rt::win32 {

class Win32System final : public System {
public:
    Win32System();

    Clock& clock() override { return clock_; }
    // Set as the program's own volume in the system's mixer.
    std::unique_ptr<SoundPlayer> makeSoundPlayer(int volumePercent) override;
    Scheduler& scheduler() override { return scheduler_; }
    std::string programFile() override { return win32::programFile(); }
    std::string programFolder() override { return win32::programFolder(); }

private:
    Win32Clock clock_;
    Scheduler scheduler_;
};

}  // namespace rt::win32
